#pragma once

#include <memory>
#include <string>

#include "engine/AudioClip.h"
#include "engine/Component.h"

namespace engine {

class Audio;

// A component that plays one clip at a time through the audio service installed when
// Play is called. A non-looping source stops by itself at the end of its clip.
class AudioSource : public Component {
 public:
  // The label names the source in the audio service's records.
  explicit AudioSource(std::string label = "");
  ~AudioSource() override;

  const std::string& Label() const { return label_; }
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

  std::string label_;
  std::shared_ptr<const AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool mute_ = false;
  bool playing_ = false;
  double time_ = 0;
  std::shared_ptr<Audio> output_;
};

}  // namespace engine
