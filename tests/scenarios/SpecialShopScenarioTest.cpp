#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data/DataManager.h"
#include "data/RBusinessTrip.h"
#include "data/RShopBag.h"
#include "data/SaveJson.h"
#include "data/UserSpecialShop.h"
#include "economy/SpecialShopManager.h"
#include "engine/FileWriteQueue.h"
#include "engine/Image.h"
#include "engine/Services.h"
#include "engine/UIDriver.h"
#include "netlib/common/AES.h"
#include "scenarios/SampleStage.h"
#include "stage/StageManager.h"
#include "ui/UIMain.h"
#include "ui/common/UIMenuButton.h"
#include "ui/shop/UISpecialShop.h"
#include "ui/shop/UISpecialShopDP.h"

namespace game {
namespace {

using Shop = SpecialShopManager;
using engine::TimeSpan;

// The sample data's daily shop across app restarts: what is bought stays bought for the
// day, and a broken day record costs only the day's offers.
class SpecialShopScenario : public ::testing::Test, protected testing::SampleStage {
 protected:
  UIMain& EnterFirstStage() {
    MoveTo(1, 1, 19);
    if (!data->all_data.user->listFoodData || data->all_data.user->listFoodData->empty()) {
      SaveMenu(1, 1, true);
    }
    StageManager* stage = Enter(false);
    EXPECT_NE(stage, nullptr);
    return *stage->GetMainUI();
  }
  // A later start of the app on the same disk.
  void Restart(TimeSpan after) {
    ASSERT_TRUE(data->SaveGame());
    engine::FileWriteQueue::Process().Flush();
    h.world.reset();
    h.InstallServices();
    Start(testing::DataManagerHarness::Morning() + after);
  }
  static UISpecialShopDP& CellOf(UIMain& hud, int idx) {
    return *hud.SpecialShopObj->costumeDPs[static_cast<std::size_t>(idx)].Get();
  }
  static bool Gray(const UISpecialShopDP& cell) {
    const auto* image = cell.buttonBuy->GetGameObject().GetComponent<engine::Image>();
    return image->GetMaterial() != nullptr && image->GetMaterial()->grayscale;
  }
  int BagSlot() {
    for (const auto& slot : *data->GetDailyData<UserSpecialShop>()->listSpecialShop) {
      if (slot->rewardType == Shop::kRewardBag) return slot->idx;
    }
    ADD_FAILURE() << "the sample merchant table sells no bag";
    return 0;
  }
};

TEST_F(SpecialShopScenario, ABoughtSlotStaysBoughtAfterARestartTheSameDayAndRenewsTheNext) {
  Start();
  UIMain* hud = &EnterFirstStage();
  engine::UIDriver finger(*h.world);
  finger.Tap(hud->specialShop->GetGameObject());
  const int bag = BagSlot();
  data->all_data.user->currentGem = 1000;
  finger.Tap(CellOf(*hud, bag).buttonBuy->GetGameObject());
  finger.Advance(0.1);
  const int left = data->GetCurrentGem();
  ASSERT_LT(left, 1000);

  Restart(TimeSpan::FromHours(3));
  hud = &EnterFirstStage();
  engine::UIDriver again(*h.world);
  again.Tap(hud->specialShop->GetGameObject());
  EXPECT_TRUE(Gray(CellOf(*hud, bag)));
  again.Tap(CellOf(*hud, bag).buttonBuy->GetGameObject());
  again.Advance(0.1);
  EXPECT_EQ(data->GetCurrentGem(), left);
  EXPECT_TRUE(Shop::getInstance()->GetSlot(bag)->isBuy);

  // The next UTC day the save's reset drops the slots and the shop makes new ones.
  Restart(TimeSpan::FromHours(20));
  hud = &EnterFirstStage();
  engine::UIDriver nextDay(*h.world);
  nextDay.Tap(hud->specialShop->GetGameObject());
  EXPECT_FALSE(Gray(CellOf(*hud, bag)));
  EXPECT_FALSE(Shop::getInstance()->GetSlot(bag)->isBuy);
}

// Replaces the value of every "LS" key under `at`.
void BreakShopDay(nlohmann::json& at) {
  if (at.is_object()) {
    if (at.contains("LS")) at["LS"] = "not a slot list";
    for (auto& [key, value] : at.items()) {
      if (key != "LS") BreakShopDay(value);
    }
  } else if (at.is_array()) {
    for (auto& value : at) BreakShopDay(value);
  }
}

TEST_F(SpecialShopScenario, ABrokenShopDayInTheSaveIsMadeAnewAndTheRestOfTheSaveKept) {
  Start();
  EnterFirstStage();
  data->all_data.user->currentGem = 321;
  data->GetDailyData<RShopBag>()->freeCount = 0;
  Shop::getInstance()->GetTodayShop();
  ASSERT_TRUE(data->SaveGame());
  engine::FileWriteQueue::Process().Flush();
  nlohmann::json tree = nlohmann::json::parse(SaveJson::ToJson(h.SavedTree()));
  BreakShopDay(tree);
  h.world.reset();
  h.InstallServices();
  engine::Services::GetData().WriteText(DataManager::kSaveFile,
                                        Pallomir::Common::AES::Encrypt(tree.dump()));

  Start();
  EXPECT_EQ(data->all_data.user->currentGem, 321) << "the save was read, not set aside";
  ASSERT_NE(data->GetDailyData<RShopBag>(), nullptr);
  EXPECT_EQ(data->GetDailyData<RShopBag>()->freeCount, 0);
  EXPECT_NE(data->GetDailyData<RBusinessTrip>(), nullptr);
  UIMain& hud = EnterFirstStage();
  engine::UIDriver finger(*h.world);
  finger.Tap(hud.specialShop->GetGameObject());
  std::shared_ptr<UserSpecialShop> today = data->GetDailyData<UserSpecialShop>();
  ASSERT_NE(today, nullptr);
  ASSERT_NE(today->listSpecialShop, nullptr);
  EXPECT_EQ(today->listSpecialShop->size(), Shop::getInstance()->_listSpecialShopData.size());
  EXPECT_TRUE(hud.SpecialShopObj->costumeDPs.front()->GetGameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace game
