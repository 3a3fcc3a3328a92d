#pragma once

#include <cstdint>

#include "engine/DateTime.h"
#include "engine/TimeSpan.h"

namespace engine {

// The one clock of a world; every "now" of the game reads it. Each frame lasts
// FrameDelta() of real time (fixed, 1/60 s unless set); game time runs at
// TimeScale() of that; UTC now moves with real time and can be set or jumped.
class Clock {
 public:
  Clock();

  double FrameDelta() const { return frameDelta_; }
  void SetFrameDelta(double seconds) { frameDelta_ = seconds; }
  double TimeScale() const { return timeScale_; }
  void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }

  // Scaled and unscaled length of the current frame.
  double DeltaTime() const { return frameDelta_ * timeScale_; }
  double UnscaledDeltaTime() const { return frameDelta_; }
  // Scaled game time and unscaled real time since the world began.
  double Time() const { return time_; }
  double RealTime() const { return realTime_; }
  uint64_t FrameCount() const { return frames_; }

  DateTime UtcNow() const;
  DateTime Now() const { return UtcNow().ToLocalTime(); }
  void SetUtcNow(DateTime utc);
  // Moves UTC now (a device clock changed, a day passed offline); game time
  // and routines waiting on seconds do not see it.
  void JumpUtc(TimeSpan by) { SetUtcNow(UtcNow() + by); }

  // The frame loop's last step.
  void Advance();

 private:
  double frameDelta_ = 1.0 / 60.0;
  double timeScale_ = 1.0;
  double time_ = 0;
  double realTime_ = 0;
  uint64_t frames_ = 0;
  // UTC now is the base plus the real time run since it was set; kept that way
  // so that frames of 1/60 s add no rounding drift.
  DateTime utcBase_;
  double utcBaseRealTime_ = 0;
};

}  // namespace engine
