#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/DataManagerHarness.h"
#include "data/XmlLoader.h"
#include "economy/AddDataManager.h"
#include "engine/DateTime.h"
#include "engine/TimeSpan.h"
#include "stage/StageManager.h"
#include "ui/UIMain.h"

namespace game::testing {

// A HUD that counts the redraws it is asked for.
class CountingHud : public UIMain {
 public:
  void UpdateMainUI() override { ++redraws; }
  int redraws = 0;
};

// A new player booted on a fresh world over the sample tables, in a temp data directory.
class PlayerStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = h.Start();
    // The toy and ad-base manager reads the sample etc entries before a test replaces them.
    AddDataManager::getInstance();
  }

  User_Data& User() { return *data->all_data.user; }

  // A stage scene's manager with its HUD.
  CountingHud* OpenStage() {
    h.world->CreateGameObject("StageManager")->AddComponent<StageManager>();
    return h.world->CreateGameObject("UIMain")->AddComponent<CountingHud>();
  }

  // Replaces the etc document by these entries, e.g. "<balloon>3,60</balloon>".
  void SetEtc(std::string_view entries) {
    std::string doc = "<Root>" + std::string(entries) + "</Root>";
    ASSERT_TRUE(data->xmlLoader->etcDoc.load_string(doc.c_str()));
  }

  engine::DateTime Now() const { return h.world->GetClock().UtcNow(); }
  void Wait(double seconds) { h.world->GetClock().JumpUtc(engine::TimeSpan::FromSeconds(seconds)); }

  static CustomNumeric Money(std::string_view text) { return Extensions::ToNumeric(text); }

  DataManagerHarness h;
  DataManager* data = nullptr;
};

}  // namespace game::testing
