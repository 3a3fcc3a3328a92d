#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/DataManagerHarness.h"
#include "data/XmlLoader.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIMain.h"

namespace game::testing {

// A HUD that counts redraws and ad-reward cycle starts.
class RecordingHud : public UIMain {
 public:
  void UpdateMainUI() override { ++redraws; }
  void AdRewardStart(bool isFirst) override {
    ++adRewardStarts;
    adRewardFirst = isFirst;
  }
  int redraws = 0;
  int adRewardStarts = 0;
  bool adRewardFirst = false;
};

// A booted player on the sample tables in a temp data directory, and a stage scene of
// location 1 opened on demand with its stage manager, HUD, tutorial and order manager.
class OrderTest : public ::testing::Test {
 protected:
  void SetUp() override { data = h.Start(); }

  User_Data& User() { return *data->all_data.user; }

  // Moves the player to a stage of location 1 without opening it.
  void MoveTo(int stage) {
    User().localNum = 1;
    User().stageNum = stage;
    data->location = 1;
    data->stage = stage;
  }

  // The stage scene of the saved position, set up the way its load sets it up.
  OrderManager* OpenStage() {
    data->xmlLoader->LoadLocateStageData(data->location);
    stage = h.world->CreateGameObject("StageManager")->AddComponent<StageManager>();
    hud = h.world->CreateGameObject("UIMain")->AddComponent<RecordingHud>();
    tutorial = h.world->CreateGameObject("TutorialManager")->AddComponent<TutorialManager>();
    orders = h.world->CreateGameObject("OrderManager")->AddComponent<OrderManager>();
    return orders;
  }

  static CustomNumeric Money(std::string_view text) { return Extensions::ToNumeric(text); }
  void SetMoney(std::string_view text) { data->SetUserDollarData(Money(text)); }
  std::string MoneyText() const { return data->GetCurrentDollar(); }

  DataManagerHarness h;
  DataManager* data = nullptr;
  StageManager* stage = nullptr;
  RecordingHud* hud = nullptr;
  TutorialManager* tutorial = nullptr;
  OrderManager* orders = nullptr;
};

}  // namespace game::testing
