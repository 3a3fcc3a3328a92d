#include "stage/ObjectSound.h"

#include "data/SoundManager.h"

namespace game {

void ObjectSound::PlayOpenSound() {
  if (SoundManager* sound = SoundManager::CheckInstance()) {
    sound->PlaySound(EffectSoundType::effectShoppingBagOpen);
  }
}

}  // namespace game
