#pragma once

#include "engine/Behaviour.h"
#include "engine/ParticleSystemRenderer.h"

namespace engine {

// A particle effect as state: whether it plays and for how long. It starts by itself each
// time its object is shown when PlayOnAwake is set; a one-shot effect stops once its
// duration has run, a looping one plays until stopped.
class ParticleSystem : public Behaviour {
 public:
  // Play and Stop reach the particle systems under this one too unless told otherwise.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  bool IsPlaying() const { return playing_; }
  // Seconds played since the last Play.
  double Time() const { return time_; }

  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  double Duration() const { return duration_; }
  void SetDuration(double seconds) { duration_ = seconds; }

  // The renderer on the same object, added when missing.
  ParticleSystemRenderer& GetRenderer();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool playing_ = false;
  bool playOnAwake_ = true;
  bool loop_ = false;
  double duration_ = 1;
  double time_ = 0;
};

}  // namespace engine
