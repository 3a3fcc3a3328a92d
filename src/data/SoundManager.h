#pragma once

#include "core/Singleton.h"
#include "engine/AudioSource.h"
#include "engine/Ref.h"

namespace game {

// The persistent manager of the game's music, sounds and vibration, each gated by an option.
// For now it holds the stage's background music only; the sounds come with the screens.
class SoundManager : public Singleton<SoundManager> {
 public:
  // The stage's background music; the stage camera hands over its own source when it wakes.
  engine::Ref<engine::AudioSource> Bg;

  void SetBg(engine::AudioSource* source) { Bg = engine::Ref<engine::AudioSource>(source); }
  // Plays the music from the start of its clip, or stops it; nothing without a source.
  void PlayBg(bool play);
};

}  // namespace game
