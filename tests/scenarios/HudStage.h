#pragma once

#include <gtest/gtest.h>

#include "engine/UIDriver.h"
#include "scenarios/SampleStage.h"
#include "stage/StageManager.h"
#include "ui/UIMain.h"

namespace game::testing {

// Stage 1-1 of the sample data resumed past the tutorial, for tests that reach its screens
// by taps on the HUD.
class HudStageTest : public ::testing::Test, protected SampleStage {
 protected:
  void SetUp() override {
    stage = ResumeFirstStage();
    ASSERT_NE(stage, nullptr);
    hud = stage->GetMainUI();
    ASSERT_NE(hud, nullptr);
  }

  engine::UIDriver Finger() { return engine::UIDriver(*h.world); }
  void SetGems(int gems) { data->all_data.user->currentGem = gems; }

  StageManager* stage = nullptr;
  UIMain* hud = nullptr;
};

}  // namespace game::testing
