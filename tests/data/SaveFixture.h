#pragma once

#include <gtest/gtest.h>

#include "data/SaveEnvironment.h"
#include "engine/DateTime.h"

// Pins the save records' clock and culture so that defaults and resets are predictable.
class SaveFixture : public ::testing::Test {
 protected:
  static engine::DateTime Now() {
    return engine::DateTime(2026, 12, 27, 12, 34, 56, 789, engine::DateTimeKind::Utc);
  }

  void SetUp() override {
    SetNow(Now());
    game::SaveEnvironment::SetCulture([] { return std::string("en-US"); });
  }
  void TearDown() override {
    game::SaveEnvironment::SetClock(nullptr);
    game::SaveEnvironment::SetCulture(nullptr);
  }

  void SetNow(engine::DateTime now) {
    game::SaveEnvironment::SetClock([now] { return now; });
  }
};
