#pragma once

#include <vector>

namespace engine {

class AudioSource;

// The sound output. It keeps the playing sources and moves them on each frame; what a
// source sounds like is the implementation's.
class Audio {
 public:
  virtual ~Audio() = default;

  // Once a frame, with the frame's real (unscaled) length.
  void Update(double unscaledSeconds);
  bool IsPlaying(const AudioSource& source) const;

 protected:
  virtual void OnStarted(const AudioSource& /*source*/) {}
  virtual void OnStopped(const AudioSource& /*source*/) {}

 private:
  friend class AudioSource;
  void Start(AudioSource& source);
  void Stop(AudioSource& source);

  std::vector<AudioSource*> playing_;
  std::vector<AudioSource*> stepping_;  // the copy Update walks, kept so a frame allocates none
};

}  // namespace engine
