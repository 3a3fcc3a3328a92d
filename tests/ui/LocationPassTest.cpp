#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/Package_Buy_Data.h"
#include "data/RBusinessTrip.h"
#include "economy/PackageDataManager.h"
#include "engine/FakeStore.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "engine/UIFinder.h"
#include "scenarios/SampleStage.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "ui/ScreenHarness.h"
#include "ui/UIMain.h"
#include "ui/common/UIMenuButton.h"
#include "ui/package/UIPackageInfo.h"
#include "ui/stage/UIInnerPass.h"
#include "ui/stage/UIInnerPassDP.h"
#include "ui/stage/UILocationPass.h"
#include "ui/stage/UILocationPassDP.h"
#include "ui/stage/UIOpenClear.h"
#include "ui/stage/UIStage.h"
#include "ui/stage/UIStageDP.h"

namespace game {
namespace {

using testing::CloseMessageBox;
using testing::DismissPurchaseResult;
using testing::Shown;
using testing::ShownText;

bool Shown(const engine::GameObject* object) {
  return object != nullptr && object->ActiveInHierarchy();
}

// A player on a stage of the sample data, past the tutorial, with a store that waits for the
// test to pay. The pass is reached as a player reaches it: the HUD's stage button, then the
// map's pass button.
class LocationPassTest : public ::testing::Test, protected testing::SampleStage {
 protected:
  void SetUp() override {
    engine::Services::SetStore(store);
    Start();
  }
  void TearDown() override { engine::Services::SetStore(nullptr); }

  // The stage's first dish learned, and the day's business trip taken so that no pop-up
  // stands over the HUD.
  StageManager* Resume(int location, int stage) {
    MoveTo(location, stage, 20);
    SaveMenu(stage, std::stoi(data->GetCurrentStageData()->food_num), true);
    if (auto trip = data->GetDailyData<RBusinessTrip>()) trip->tripReward = true;
    return Enter(false);
  }
  engine::UIDriver Finger() const { return engine::UIDriver(*h.world); }
  UIStage* Map() const { return h.world->FindObjectOfType<UIStage>(true); }
  UILocationPass* Pass() const { return h.world->FindObjectOfType<UILocationPass>(true); }
  UIInnerPass* Track() const { return Pass()->innerPass.Get(); }
  UIInnerPassDP& Row(int i) const { return *Track()->listInnerPassDP[i].Get(); }
  UILocationPassDP& Cell(int i) const { return *Pass()->listPassDP[i].Get(); }
  int Gems() const { return data->GetCurrentGem(); }

  // From the HUD, or from the map when it is shown already.
  void OpenPass() {
    if (!Shown(Map())) {
      UIMain* hud = StageManager::CheckInstance()->GetMainUI();
      Finger().Tap(hud->StageInfo->GetGameObject());
      Finger().Advance(0.2);
      ASSERT_TRUE(Shown(Map()));
    }
    Finger().Tap(Map()->passButton->GetGameObject());
    Finger().Advance(0.2);
    ASSERT_TRUE(Shown(Pass()));
  }
  void OpenTrack(int cell) {
    Finger().Tap(Cell(cell).mainBg->GetGameObject());
    Finger().Advance(0.2);
    ASSERT_TRUE(Shown(Track()));
  }
  // A stage whose one dish is still to learn waits behind its opening card.
  void TapOpen() {
    UIOpenClear* opening = h.world->FindObjectOfType<UIOpenClear>(true);
    ASSERT_TRUE(RunUntil([&] { return Shown(opening->button.Get()); }, 5));
    Finger().Tap(opening->button->GetGameObject());
  }
  bool BadgeShown() const {
    engine::Transform& button = Map()->passButton->GetTransform();
    for (engine::Transform* child : button.Children()) {
      if (child->GetGameObject().Name() == "badge") return child->GetGameObject().ActiveSelf();
    }
    return false;
  }
  std::string Alert() const {
    if (!Shown(Map()->alertPopup.Get())) return {};
    return Map()->alertText->GetComponentInChildren<engine::Text>(true)->GetText();
  }
  // The alert closes itself; the next one shows only after.
  void WaitAlertGone() {
    ASSERT_TRUE(RunUntil([&] { return !Map()->AlertShowing(); }, 4));
  }
  // A tap where the button stands, whether or not it takes it.
  void TapWhere(const engine::Component& button) {
    auto at = engine::UIFinder::ScreenPoint(button.GetGameObject());
    ASSERT_TRUE(at.has_value());
    Finger().TapAt(*at);
    Finger().Advance(0.1);
  }
  void CloseResult() {
    UIMenuButton* check = Track()->rewardPopup->GetComponentInChildren<UIMenuButton>(true);
    EXPECT_EQ(ShownText(check), LanguageData::LoadStr("check"));
    Finger().Tap(check->GetGameObject());
    EXPECT_FALSE(Shown(Track()->rewardPopup.Get()));
    EXPECT_FALSE(Shown(Track()->rewardBg.Get()));
  }

  std::shared_ptr<engine::FakeStore> store = std::make_shared<engine::FakeStore>();
};

TEST_F(LocationPassTest, TheListShowsTheStageReachedOfEachLocationAndLocksTheNext) {
  struct Case {
    int location, stage;
    std::vector<std::string> grades;
    std::vector<float> gauges;
  };
  const std::string stage = LanguageData::LoadStr("stage");
  const Case cases[] = {
      {1, 4, {stage + ":4/7", ""}, {4.0f / 7, 0}},
      {2, 4, {stage + ":7/7", stage + ":4/7"}, {1, 4.0f / 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    Start();
    Resume(c.location, c.stage);
    OpenPass();
    ASSERT_EQ(Pass()->listPassDP.size(), 2u);
    EXPECT_EQ(ShownText(Pass()->title.Get()), LanguageData::LoadStr("local_pass"));
    for (int i = 0; i < 2; ++i) {
      UILocationPassDP& cell = Cell(i);
      EXPECT_EQ(ShownText(cell.title.Get()),
                LanguageData::LoadStr(fmt::format("local_name_{}", i + 1)));
      EXPECT_EQ(ShownText(cell.stageGrade.Get()), c.grades[i]);
      if (!c.grades[i].empty()) {
        EXPECT_FLOAT_EQ(cell.gauge->FillAmount(), c.gauges[i]);
      }
      EXPECT_EQ(Shown(cell.iconLock.Get()), c.grades[i].empty());
    }
  }
  // On location 1 the second location is locked: a tap names the location before it.
  Start();
  Resume(1, 4);
  OpenPass();
  UILocationPassDP& locked = Cell(1);
  EXPECT_FALSE(Shown(locked.infoData.Get()));
  Finger().Tap(locked.mainBg->GetGameObject());
  EXPECT_FALSE(Shown(Track()));
  EXPECT_EQ(Alert(), LanguageData::LoadStr("local_name_1") + "\n" +
                         LanguageData::LoadStr("local_pass_lock_notice"));
  // Stages 2 to 4 wait on both tracks: 20 + 30 + 40 free, 60 + 90 + 120 premium, locked.
  UILocationPassDP& open = Cell(0);
  EXPECT_EQ(ShownText(open.priceFree.Get()), "90");
  EXPECT_EQ(ShownText(open.pricePremium.Get()), "270");
  EXPECT_TRUE(Shown(open.premiumLock.Get()));
}

// The road of a free reward: a stage cleared by taps, the next stage opened, and there the
// map's badge and the pass's first row pay the new reward once, across a restart too.
TEST_F(LocationPassTest, AClearedStagesFreeRewardIsClaimedOnceAndStaysClaimedAfterARestart) {
  MoveTo(1, 1, 20);
  SaveMenu(1, 1, true);
  SaveMenu(1, 2, true);
  StageManager* stage = Enter(false);
  OpenPass();
  // Nothing waits on the first stage.
  EXPECT_FALSE(BadgeShown());
  OpenTrack(0);
  EXPECT_TRUE(Shown(Row(0).freeLock.Get()));
  Finger().Tap(Pass()->buttonClose->GetGameObject());
  EXPECT_FALSE(Shown(Pass()));
  Finger().Advance(0.2);
  Finger().Tap(Map()->closeButton->GetGameObject());
  Finger().Advance(0.2);
  ASSERT_FALSE(Shown(Map()));

  OrderManager* orders = OrderManager::CheckInstance();
  for (const auto& dish : *orders->currentFoodDataList) {
    dish->foodLevel = orders->GetMaxFoodLevel(dish->foodNum);
  }
  Finger().Tap(stage->GetMainUI()->StageInfo->GetGameObject());
  for (const auto& card : Map()->listStageDP) {
    if (card->GetStanding() == UIStageDP::Standing::Current) {
      Finger().Tap(card->button->GetGameObject());
      break;
    }
  }
  ASSERT_TRUE(stage->IsCleared());
  UIOpenClear* card = h.world->FindObjectOfType<UIOpenClear>(true);
  ASSERT_TRUE(RunUntil([&] { return Shown(card->button.Get()); }, 6));
  Finger().Tap(card->button->GetGameObject());
  ASSERT_TRUE(RunUntil(
      [&] {
        StageManager* s = StageManager::CheckInstance();
        return h.world->ActiveSceneName() == "Stage_1_2" && s != nullptr && s->IsSetUp();
      },
      15));
  TapOpen();

  const int gems = Gems();
  OpenPass();
  EXPECT_TRUE(BadgeShown());
  EXPECT_EQ(ShownText(Cell(0).priceFree.Get()), "20");
  OpenTrack(0);
  EXPECT_EQ(ShownText(Track()->title.Get()),
            LanguageData::LoadStr("local_name_1") + " " + LanguageData::LoadStr("local_pass"));
  EXPECT_FALSE(Shown(Row(0).freeLock.Get()));
  EXPECT_TRUE(Shown(Row(1).freeLock.Get()));
  Finger().Tap(Row(0).btnFreeGet->GetGameObject());
  EXPECT_EQ(Gems(), gems + 20);
  EXPECT_TRUE(Shown(Track()->rewardPopup.Get()));
  EXPECT_EQ(ShownText(Track()->rewardPopupPrice.Get()), "20");
  EXPECT_EQ(ShownText(Track()->rewardPopupTitle.Get()), LanguageData::LoadStr("local_pass_reward"));
  // The row, the list and the map's badge are refreshed at once.
  EXPECT_TRUE(Shown(Row(0).freeCheck.Get()));
  EXPECT_FALSE(Row(0).btnFreeGet->Enabled());
  EXPECT_EQ(Row(0).freePrice->GetColor(), UIInnerPassDP::kGray);
  EXPECT_FALSE(Shown(Cell(0).priceFree.Get()));
  EXPECT_FALSE(BadgeShown());
  CloseResult();
  TapWhere(*Row(0).btnFreeGet);
  EXPECT_EQ(Gems(), gems + 20);
  EXPECT_FALSE(Shown(Track()->rewardPopup.Get()));

  // Shut with the header's close button, the pass opens at its list again.
  Finger().Tap(Pass()->buttonClose->GetGameObject());
  OpenPass();
  EXPECT_FALSE(Shown(Track()));

  ASSERT_TRUE(data->SaveGame());
  Start();
  ASSERT_EQ(data->all_data.user->stageNum, 2);
  EXPECT_EQ(Gems(), gems + 20);
  Enter(false);
  TapOpen();
  OpenPass();
  OpenTrack(0);
  EXPECT_TRUE(Shown(Row(0).freeCheck.Get()));
  TapWhere(*Row(0).btnFreeGet);
  EXPECT_EQ(Gems(), gems + 20);
}

TEST_F(LocationPassTest, LockedAndPremiumRowsSayWhatTheyNeedAndPayNothing) {
  Resume(1, 3);
  const int gems = Gems();
  OpenPass();
  OpenTrack(0);
  // Stage 5's row is not reached.
  Finger().Tap(Row(3).btnFreeGet->GetGameObject());
  EXPECT_EQ(Alert(), LanguageData::LoadStr("local_pass_reward_lock"));
  WaitAlertGone();
  Finger().Tap(Row(0).btnPremiumGet->GetGameObject());
  EXPECT_EQ(Alert(), LanguageData::LoadStr("local_pre_pass_notice"));
  EXPECT_TRUE(Shown(Row(0).premiumLock.Get()));
  EXPECT_EQ(Gems(), gems);
  EXPECT_FALSE(Shown(Track()->rewardPopup.Get()));

  // Any open row claims every open free reward: stages 2 and 3.
  WaitAlertGone();
  Finger().Tap(Row(1).btnFreeGet->GetGameObject());
  EXPECT_EQ(Gems(), gems + 50);
  EXPECT_EQ(ShownText(Track()->rewardPopupPrice.Get()), "50");
  for (int i : {0, 1}) EXPECT_TRUE(Shown(Row(i).freeCheck.Get()));
  EXPECT_FALSE(Shown(Row(2).freeCheck.Get()));
  // Owned premium does not make a stage not reached claimable.
  data->MakeUserPassData(1, true);
  CloseResult();
  Finger().Tap(Track()->buttonClose->GetGameObject());
  OpenTrack(0);
  Finger().Tap(Row(3).btnPremiumGet->GetGameObject());
  EXPECT_EQ(Alert(), LanguageData::LoadStr("local_pass_reward_lock"));
  EXPECT_EQ(Gems(), gems + 50);
}

TEST_F(LocationPassTest, ThePremiumTrackIsBoughtThroughTheStoreAndThenPaysItsOpenRewards) {
  Resume(1, 3);
  const int gems = Gems();
  OpenPass();
  OpenTrack(0);
  UIMenuButton* buy = Track()->buttonBuy.Get();
  ASSERT_TRUE(Shown(buy));
  const auto labels = buy->GetComponentsInChildren<engine::Text>(true);
  ASSERT_GE(labels.size(), 2u);
  EXPECT_EQ(labels[0]->GetText(), LanguageData::LoadStr("local_pre_pass_on"));
  EXPECT_EQ(labels[1]->GetText(), "\uFFE65,900");

  // A cancelled purchase makes nothing premium; the track was put away for the store.
  Finger().Tap(buy->GetGameObject());
  EXPECT_FALSE(Shown(Track()));
  ASSERT_EQ(store->Waiting(), 1u);
  store->Cancel();
  EXPECT_FALSE(data->GetUserPassData(1)->isPremium);
  CloseMessageBox(*h.world);
  OpenTrack(0);
  Finger().Tap(buy->GetGameObject());
  EXPECT_TRUE(Shown(Cell(0).premiumLock.Get()));
  ASSERT_TRUE(store->Pay());
  EXPECT_TRUE(data->GetUserPassData(1)->isPremium);
  // The list under the purchase and the map's badge follow in the next frame.
  Finger().Advance(0.1);
  EXPECT_FALSE(Shown(Cell(0).premiumLock.Get()));
  ASSERT_TRUE(data->all_data.user->listPackageBuy);
  ASSERT_EQ(data->all_data.user->listPackageBuy->size(), 1u);
  EXPECT_EQ(data->all_data.user->listPackageBuy->front()->packageNum, 12);
  // The receipt delivered again grants nothing more.
  ASSERT_TRUE(store->ReplayLast());
  EXPECT_EQ(data->all_data.user->listPackageBuy->size(), 1u);
  EXPECT_EQ(Gems(), gems);
  DismissPurchaseResult(*h.world, *StageManager::CheckInstance()->packageInfo.Get());

  // Reopened, the track sells nothing more and pays stages 2 and 3 on the premium track.
  OpenTrack(0);
  EXPECT_FALSE(Shown(buy));
  EXPECT_FALSE(Shown(Row(0).premiumLock.Get()));
  EXPECT_TRUE(Shown(Row(2).premiumLock.Get()));
  Finger().Tap(Row(0).btnPremiumGet->GetGameObject());
  EXPECT_EQ(Gems(), gems + 60 + 90);
  EXPECT_TRUE(Shown(Row(1).premiumCheck.Get()));
  EXPECT_FALSE(Row(1).btnPremiumGet->Enabled());
  // Every premium reward taken: the list's premium box goes, the free one stays.
  EXPECT_FALSE(Shown(Cell(0).pricePremium.Get()));
  EXPECT_EQ(ShownText(Cell(0).priceFree.Get()), "50");
  EXPECT_TRUE(BadgeShown());
}

TEST_F(LocationPassTest, APassMadePremiumByAnotherPackageOrWithoutItsPackageSellsNothing) {
  StageManager* stage = Resume(2, 3);
  PackageDataManager& packages = *PackageDataManager::getInstance();
  // The starter package carries the first location's pass among its rewards.
  const Package_Data starter = *packages.GetPackageData(3);
  ASSERT_TRUE(stage->packageInfo->GrantPackage(starter, true, "t-1"));
  ASSERT_TRUE(data->GetUserPassData(1)->isPremium);
  DismissPurchaseResult(*h.world, *stage->packageInfo.Get());
  OpenPass();
  OpenTrack(0);
  EXPECT_FALSE(Shown(Track()->buttonBuy.Get()));
  EXPECT_FALSE(Shown(Row(5).premiumLock.Get()));
  Finger().Tap(Track()->buttonClose->GetGameObject());

  // A location whose package row is gone has nothing to sell; its free track still pays.
  std::erase_if(packages.listPackageData, [](const Package_Data& p) {
    return p.package_type == UIInnerPass::kPassPackageType && p.sub_type == 2;
  });
  const int gems = Gems();
  OpenTrack(1);
  EXPECT_FALSE(Shown(Track()->buttonBuy.Get()));
  Finger().Tap(Row(0).btnFreeGet->GetGameObject());
  EXPECT_EQ(Gems(), gems + 40 + 50);
}

}  // namespace
}  // namespace game
