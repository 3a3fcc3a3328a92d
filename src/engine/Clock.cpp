#include "engine/Clock.h"

#include <cmath>

namespace engine {

Clock::Clock() : utcBase_(DateTime::FromSystemClockUtc()) {}

DateTime Clock::UtcNow() const {
  auto ticks = static_cast<int64_t>(
      std::llround((realTime_ - utcBaseRealTime_) * static_cast<double>(TimeSpan::TicksPerSecond)));
  return DateTime::SpecifyKind(utcBase_.AddTicks(ticks), DateTimeKind::Utc);
}

void Clock::SetUtcNow(DateTime utc) {
  if (utc.Kind() == DateTimeKind::Local) utc = utc.ToUniversalTime();
  utcBase_ = DateTime::SpecifyKind(utc, DateTimeKind::Utc);
  utcBaseRealTime_ = realTime_;
}

void Clock::Advance() {
  time_ += DeltaTime();
  realTime_ += frameDelta_;
  ++frames_;
}

}  // namespace engine
