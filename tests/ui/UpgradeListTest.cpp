#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/Stage_Data.h"
#include "economy/CostumeDataManager.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "scenarios/SampleStage.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "ui/ScreenHarness.h"
#include "ui/UIMain.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/common/UIMenuButton.h"
#include "ui/package/UIPackageShop.h"
#include "ui/stage/UIUpgrade.h"
#include "ui/stage/UIUpgradeDP.h"

namespace game {
namespace {

TEST(UpgradeQuickPrice, TheGemPriceIsHeldToFiveToAThousandAndNeedsAnIncome) {
  struct Case {
    float ratio;
    std::optional<int> gems;
  };
  for (const Case& c : std::vector<Case>{{4, 5},
                                         {37.9f, 37},
                                         {2000, 1000},
                                         {std::numeric_limits<float>::quiet_NaN(), std::nullopt},
                                         {std::numeric_limits<float>::infinity(), 1000}}) {
    EXPECT_EQ(UIUpgradeDP::QuickGemPrice(c.ratio), c.gems) << c.ratio;
  }
  const CustomNumeric price = Extensions::ToNumeric("300");
  // Ten minutes' income of 300 makes a thirtieth of 10, so 30 gems.
  EXPECT_EQ(UIUpgradeDP::QuickGemPrice(price, Extensions::ToNumeric("300")), 30);
  EXPECT_EQ(UIUpgradeDP::QuickGemPrice(price, CustomNumeric()), std::nullopt);
  EXPECT_EQ(UIUpgradeDP::QuickGemPrice(price, std::nullopt), std::nullopt);
}

// Stage 1-1 of the sample data resumed past the tutorial with dish 1 learned and nothing
// bought; the upgrade list is opened by the HUD's button.
class UpgradeListTest : public ::testing::Test, protected testing::SampleStage {
 protected:
  void SetUp() override {
    stage = ResumeFirstStage();
    ASSERT_NE(stage, nullptr);
    hud = stage->GetMainUI();
    ASSERT_NE(hud, nullptr);
    orders = OrderManager::CheckInstance();
  }

  void SetMoney(const char* text) { data->SetUserDollarData(Extensions::ToNumeric(text)); }
  engine::UIDriver Finger() { return engine::UIDriver(*h.world); }
  UIUpgrade& Open() {
    Finger().Tap(hud->Upgrade->GetGameObject());
    UIUpgrade* list = hud->UpgradeObj.Get();
    EXPECT_TRUE(list->GetGameObject().ActiveInHierarchy());
    return *list;
  }
  std::vector<UIUpgradeDP*> ShownRows(const UIUpgrade& list) const {
    std::vector<UIUpgradeDP*> out;
    for (const auto& held : list._listDp) {
      if (held && held->GetGameObject().ActiveSelf()) out.push_back(held.Get());
    }
    return out;
  }
  static bool Gray(const UIUpgradeDP& row) { return !row.button->isTouchEnabled; }
  static std::string Cost(const UIUpgradeDP& row) {
    return row.button->GetComponentInChildren<engine::Text>(true)->GetText();
  }

  StageManager* stage = nullptr;
  UIMain* hud = nullptr;
  OrderManager* orders = nullptr;
};

TEST_F(UpgradeListTest, ACutRowIsBoughtAtTheCutPriceAlsoAfterARefreshAndLeavesTheList) {
  // A worn costume cutting upgrade prices by 10 %; the first row listed at 100.
  WearAbility(8, 11, 10);
  std::shared_ptr<Upgrade_Data> first = orders->GetFirstUpgradeData();
  *first->price = Extensions::ToNumeric("100");
  SetMoney("0");
  UIUpgrade& list = Open();
  const std::size_t before = ShownRows(list).size();
  UIUpgradeDP& row = *ShownRows(list).front();
  EXPECT_EQ(row.upData, first);
  EXPECT_EQ(Cost(row), "90");
  EXPECT_TRUE(Gray(row));
  SetMoney("95");
  EXPECT_FALSE(Gray(row)) << "the HUD's refresh redraws the open list";

  Finger().Tap(row.button->GetGameObject());
  EXPECT_TRUE(first->isActive);
  EXPECT_EQ(data->GetCurrentDollar(), "5");
  EXPECT_EQ(ShownRows(list).size(), before - 1);
  EXPECT_NE(ShownRows(list).front()->upData, first);
}

TEST_F(UpgradeListTest, TheRefreshStopsAtTheFirstRowTheMoneyDoesNotReach) {
  SetMoney("0");
  UIUpgrade& list = Open();
  std::vector<UIUpgradeDP*> rows = ShownRows(list);
  ASSERT_GE(rows.size(), 3u);
  // The third row made cheaper than the second, so that only the walk's stop leaves it gray.
  *rows[2]->upData->price = Extensions::ToNumeric("1");
  // Setting the money refreshes the HUD, which refreshes the open list.
  data->SetUserDollarData(*rows[0]->upData->price);
  EXPECT_FALSE(Gray(*rows[0]));
  EXPECT_TRUE(Gray(*rows[1]));
  EXPECT_TRUE(Gray(*rows[2]));
}

TEST_F(UpgradeListTest, TheGemOfferIsMadeForTheFirstUnboughtRowButNeverForTheListsFirst) {
  // The offer starts on the third stage of a location.
  Stage_Data third = *data->GetCurrentStageData();
  third.stage_num = 3;
  SetMoney("0");
  UIUpgrade& list = Open();
  list._stageData = &third;
  list.ResetDP();
  EXPECT_FALSE(list.fastPanel->ActiveSelf()) << "nothing is bought: the first row is the list's";

  (*orders->listUpgradeData)[0]->isActive = true;
  list.ResetDP();
  // The panel shows once the screen's opening has played: at once without an animation.
  h.world->Tick();
  ASSERT_TRUE(list.fastPanel->ActiveSelf());
  UIUpgradeDP* quick = list.fastPanel->GetComponentInChildren<UIUpgradeDP>();
  EXPECT_EQ(quick->upData, (*orders->listUpgradeData)[1]);
  const std::optional<int> gems =
      UIUpgradeDP::QuickGemPrice(*quick->upData->price, stage->GetAllFoodNormalPrice());
  ASSERT_TRUE(gems);
  EXPECT_EQ(Cost(*quick), std::to_string(*gems));
  EXPECT_EQ(quick->fast->GetText(), LanguageData::LoadStr("now"));

  // Too few gems: nothing is bought. Enough: bought for gems, the money untouched.
  data->all_data.user->currentGem = *gems - 1;
  Finger().Tap(quick->button->GetGameObject());
  EXPECT_FALSE(quick->upData->isActive);
  data->all_data.user->currentGem = *gems;
  std::shared_ptr<Upgrade_Data> offered = quick->upData;
  Finger().Tap(quick->button->GetGameObject());
  EXPECT_TRUE(offered->isActive);
  EXPECT_EQ(data->GetCurrentGem(), 0);
  EXPECT_EQ(data->GetCurrentDollar(), "0");

  // Money that reaches the row hides the offer.
  SetMoney("1z");
  list.ResetDP();
  EXPECT_FALSE(list.fastPanel->ActiveSelf());
}

TEST_F(UpgradeListTest, TooFewGemsForTheGemOfferOpenTheShortageBoxFromTheFourthStage) {
  if (CommonPopupBase::CheckInstance() == nullptr) BuildCommonPopupBase(*h.world);
  MoveTo(1, 4, 19);
  Stage_Data fourth = *data->GetCurrentStageData();
  SetMoney("0");
  (*orders->listUpgradeData)[0]->isActive = true;
  UIUpgrade& list = Open();
  list._stageData = &fourth;
  list.ResetDP();
  h.world->Tick();
  ASSERT_TRUE(list.fastPanel->ActiveSelf());
  UIUpgradeDP* quick = list.fastPanel->GetComponentInChildren<UIUpgradeDP>();
  const std::optional<int> gems =
      UIUpgradeDP::QuickGemPrice(*quick->upData->price, stage->GetAllFoodNormalPrice());
  ASSERT_TRUE(gems);
  data->all_data.user->currentGem = *gems - 1;

  Finger().Tap(quick->button->GetGameObject());
  EXPECT_FALSE(quick->upData->isActive);
  EXPECT_EQ(data->GetCurrentGem(), *gems - 1);
  CommonPopupBase& box = *CommonPopupBase::CheckInstance();
  ASSERT_TRUE(box.IsShown());
  EXPECT_EQ(testing::BoxView{box}.Title(), LanguageData::LoadStr("dont_enough_gem"));
  Finger().TapText(LanguageData::LoadStr("check"));
  EXPECT_FALSE(testing::Shown(&list)) << "the box's button puts the list away";
  EXPECT_TRUE(testing::Shown(hud->PackageShopObj.Get()));
}

TEST_F(UpgradeListTest, EveryUpgradeBoughtShowsTheDonePictureAndAtMostFiftyCellsExist) {
  // Four times the stage's rows: only 50 cells are made.
  std::vector<std::shared_ptr<Upgrade_Data>> extra(orders->listUpgradeData->begin(),
                                                   orders->listUpgradeData->end());
  for (int i = 0; i < 3; ++i) {
    for (const auto& up : extra)
      orders->listUpgradeData->push_back(std::make_shared<Upgrade_Data>(*up));
  }
  ASSERT_GT(orders->listUpgradeData->size(), 50u);
  UIUpgrade& list = Open();
  EXPECT_EQ(list._listDp.size(), 50u);
  EXPECT_EQ(ShownRows(list).size(), 50u);
  Finger().Tap(list.closeButton->GetGameObject());
  EXPECT_FALSE(list.GetGameObject().ActiveSelf());

  for (const auto& up : *orders->listUpgradeData) up->isActive = true;
  Open();
  EXPECT_TRUE(ShownRows(list).empty());
  EXPECT_TRUE(list.doneImg->ActiveSelf());
  EXPECT_TRUE(Finger().Shows(LanguageData::LoadStr("all_upgrade")));
  EXPECT_FALSE(list.fastPanel->ActiveSelf());
  auto& panel = static_cast<engine::RectTransform&>(list.pn->GetTransform());
  EXPECT_EQ(panel.SizeDelta(), UIUpgrade::kDoneSize);
}

}  // namespace
}  // namespace game
