/*
 * Plays music, short sounds and the vibration. Start reads the sound option once for the scene
 * music, while PlayBg obeys its caller and reads no option. Short sounds and the vibration ask
 * OptionOn at each call, so a changed option applies from the next one.
 */
#include "data/SoundManager.h"

#include "data/DataManager.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Services.h"

namespace game {

void SoundManager::Start() {
  engine::AudioSource* music = SceneBgm.Get();
  if (music == nullptr) return;
  if (OptionOn(kSoundOption)) {
    music->Play();
  } else {
    music->Stop();
  }
}

void SoundManager::PlayBg(bool play) {
  engine::AudioSource* music = Bg.Get();
  if (music == nullptr) return;
  if (play) {
    music->Play();
  } else {
    music->Stop();
  }
}

void SoundManager::VibeOnce() {
  if (!OptionOn(kVibrateOption)) return;
  engine::Services::GetDevice().Vibrate(kVibeMilliseconds, kVibeAmplitude);
}

bool SoundManager::OptionOn(int index) {
  DataManager* data = DataManager::CheckInstance();
  // Without saved options, indexes 0 to 2 count as on and others as off, matching the default case
  // below.
  if (data == nullptr || !data->all_data.option) return index <= kSoundOption && index >= 0;
  const Option_Data& options = *data->all_data.option;
  switch (index) {
    case kVibrateOption:
      return options.vibrate;
    case kEffectOption:
      return options.effect;
    case kSoundOption:
      return options.sound;
    default:
      return false;
  }
}

void SoundManager::Play(const std::vector<Source>& sources, int index, std::string_view kind) {
  if (!OptionOn(kEffectOption)) return;
  // The negative test comes first, because -1 cast to size_t would become a huge number.
  if (index < 0 || static_cast<size_t>(index) >= sources.size()) {
    engine::Log::Warning("No {} sound {}: the scene holds {}", kind, index, sources.size());
    return;
  }
  engine::AudioSource* source = sources[static_cast<size_t>(index)].Get();
  if (source == nullptr) {
    engine::Log::Warning("The {} sound {} has no source", kind, index);
    return;
  }
  source->Play();
}

}  // namespace game
