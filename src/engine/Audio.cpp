#include "engine/Audio.h"

#include <algorithm>

#include "engine/AudioSource.h"

namespace engine {

void Audio::Start(AudioSource& source) {
  if (std::find(playing_.begin(), playing_.end(), &source) == playing_.end()) {
    playing_.push_back(&source);
  }
  OnStarted(source);
}

void Audio::Stop(AudioSource& source) {
  auto it = std::find(playing_.begin(), playing_.end(), &source);
  if (it == playing_.end()) return;
  playing_.erase(it);
  OnStopped(source);
}

bool Audio::IsPlaying(const AudioSource& source) const {
  return std::find(playing_.begin(), playing_.end(), &source) != playing_.end();
}

void Audio::Update(double unscaledSeconds) {
  // A source that ends removes itself from the list, so a copy is walked.
  stepping_ = playing_;
  for (AudioSource* source : stepping_) {
    if (IsPlaying(*source)) source->Advance(unscaledSeconds);
  }
}

}  // namespace engine
