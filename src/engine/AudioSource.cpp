#include "engine/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio.h"
#include "engine/Services.h"

namespace engine {

AudioSource::AudioSource(std::string label) : label_(std::move(label)) {}

AudioSource::~AudioSource() {
  Detach();
}

void AudioSource::Detach() {
  playing_ = false;
  if (output_) {
    auto output = std::move(output_);
    output_.reset();
    output->Stop(*this);
  }
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
  if (!clip_) return;
  Detach();
  time_ = 0;
  playing_ = true;
  output_ = Services::GetAudioShared();
  output_->Start(*this);
}

void AudioSource::Stop() {
  Detach();
  time_ = 0;
}

void AudioSource::Advance(double seconds) {
  if (!playing_ || !clip_) return;
  time_ += seconds;
  double length = clip_->lengthSeconds;
  if (time_ < length) return;
  if (loop_ && length > 0) {
    time_ = std::fmod(time_, length);
  } else {
    Stop();
  }
}

}  // namespace engine
