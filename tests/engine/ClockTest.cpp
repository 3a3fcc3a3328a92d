#include <gtest/gtest.h>

#include "engine/World.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using engine::World;

TEST(ClockTest, FramesAdvanceGameRealAndUtcTimeAndUtcCanBeSetAndJumped) {
  World world;
  auto& clock = world.GetClock();
  EXPECT_DOUBLE_EQ(clock.DeltaTime(), 1.0 / 60);
  clock.SetUtcNow(DateTime(2026, 3, 1, 23, 59, 59, DateTimeKind::Utc));
  clock.SetTimeScale(2);
  world.Tick(60);
  EXPECT_NEAR(clock.Time(), 2.0, 1e-9);
  EXPECT_NEAR(clock.RealTime(), 1.0, 1e-9);
  EXPECT_EQ(clock.FrameCount(), 60u);
  // Sixty frames of 1/60 s come to exactly one second of UTC, with no drift.
  EXPECT_EQ(clock.UtcNow(), DateTime(2026, 3, 2, 0, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);

  clock.JumpUtc(TimeSpan::FromHours(30));
  EXPECT_EQ(clock.UtcNow(), DateTime(2026, 3, 3, 6, 0, 0, DateTimeKind::Utc));
  EXPECT_NEAR(clock.Time(), 2.0, 1e-9);  // game time does not jump
  world.Advance(0.5);
  EXPECT_EQ(clock.UtcNow(), DateTime(2026, 3, 3, 6, 0, 0, 500, DateTimeKind::Utc));
}
