#include "data/SoundManager.h"

namespace game {

void SoundManager::PlayBg(bool play) {
  engine::AudioSource* source = Bg.Get();
  if (source == nullptr) return;
  if (play) {
    source->Play();
  } else {
    source->Stop();
  }
}

}  // namespace game
