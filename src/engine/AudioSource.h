#pragma once

#include <memory>
#include <string>

#include "engine/AudioClip.h"

namespace engine {

class Audio;

// Plays one clip at a time through the audio service installed when Play is called.
// A non-looping source stops by itself at the end of its clip.
class AudioSource {
 public:
  explicit AudioSource(std::string name = "");
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  const std::string& Name() const { return name_; }
  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
  // A new clip stops the old one.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float Volume() const { return volume_; }
  // Kept within 0 to 1.
  void SetVolume(float volume);
  bool Mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }

  // From the start of the clip, also when already playing; without a clip nothing plays.
  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  // Seconds into the clip.
  double Time() const { return time_; }

  // Moves playback on; the audio service calls it each frame for its playing sources.
  void Advance(double seconds);

 private:
  void Detach();

  std::string name_;
  std::shared_ptr<const AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool mute_ = false;
  bool playing_ = false;
  double time_ = 0;
  std::shared_ptr<Audio> output_;
};

}  // namespace engine
