#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/RShopBag.h"
#include "economy/AdManager.h"
#include "economy/CostumeDataManager.h"
#include "engine/FakeRewardedAds.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "scenarios/SampleStage.h"
#include "stage/StageManager.h"
#include "ui/ScreenHarness.h"
#include "ui/UIMain.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/common/UIMenuButton.h"
#include "ui/package/UIGacha.h"
#include "ui/package/UIPackageShop.h"
#include "ui/package/UIShoppingBag.h"
#include "ui/package/UIShoppingBagDP.h"
#include "ui/package/UIShoppingBagInfo.h"
#include "ui/package/UIShoppingBagInfoDP.h"

namespace game {
namespace {

using testing::Shown;
using testing::ShownText;

// Stage 1-1 of the sample data resumed past the tutorial, with ads that answer at once; the
// bag section is the top of the shop the HUD opens.
class ShoppingBagTest : public ::testing::Test, protected testing::SampleStage {
 protected:
  void SetUp() override {
    Start();
    engine::Services::SetAds(ads);
    AdManager::getInstance();
    SaveFirstStagePastTutorial();
    stage = Enter(false);
    ASSERT_NE(stage, nullptr);
    hud = stage->GetMainUI();
    shop = hud->PackageShopObj.Get();
    today = data->GetDailyData<RShopBag>();
    ASSERT_NE(today, nullptr);
  }

  engine::UIDriver Finger() { return engine::UIDriver(*h.world); }
  void OpenShop() {
    Finger().Tap(hud->packageShop->GetGameObject());
    ASSERT_TRUE(Shown(shop));
  }
  UIShoppingBagDP& Cell(int bagType) const {
    return *shop->uiShoppingBag->listDP[bagType - 1].Get();
  }
  static std::string Label(const UIShoppingBagDP& cell) { return ShownText(cell.buttonBuy.Get()); }
  static bool Gray(const UIShoppingBagDP& cell) { return !cell.buttonBuy->isTouchEnabled; }
  std::string GaugeText(const UIShoppingBagDP& cell) const {
    return cell.gauge->GetGameObject().GetComponentInChildren<engine::Text>(true)->GetText();
  }
  void Tap(const UIShoppingBagDP& cell) {
    Finger().Tap(cell.buttonBuy->GetGameObject());
    Finger().Advance(0.1);
  }
  UIGacha* Gacha() const { return stage->gachaUI.Get(); }
  // Puts the bag-opening screen away as its close would.
  void CloseGacha() { Gacha()->GetGameObject().SetActive(false); }

  std::shared_ptr<engine::FakeRewardedAds> ads = std::make_shared<engine::FakeRewardedAds>();
  StageManager* stage = nullptr;
  UIMain* hud = nullptr;
  UIPackageShop* shop = nullptr;
  std::shared_ptr<RShopBag> today;
};

TEST_F(ShoppingBagTest, TheLevelledBagIsFreeThenAnAdBagAfterItsCoolDownThenSpent) {
  today->freeCount = 1;
  today->adCount = 3;
  today->adPickTime = h.world->GetClock().UtcNow() - engine::TimeSpan::FromSeconds(3600);
  OpenShop();
  UIShoppingBagDP& levelled = Cell(1);
  EXPECT_EQ(Label(levelled), LanguageData::LoadStr("free"));
  EXPECT_EQ(GaugeText(levelled), "0/5");

  // The free bag opens at once on the bag-opening screen: spent there and counted.
  Tap(levelled);
  ASSERT_TRUE(Shown(Gacha()));
  std::shared_ptr<ShoppingBag> stack = data->GetShopBagByType(1);
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->quantity, 0);
  EXPECT_EQ(stack->pickCount, 1);
  EXPECT_FALSE(Gacha()->_isAdReward);
  EXPECT_EQ(today->freeCount, 0);
  CloseGacha();

  const int dailyAds = UIShoppingBagDP::DailyAdCount();
  EXPECT_EQ(Label(levelled), fmt::format("3/{}", dailyAds));
  EXPECT_FALSE(Gray(levelled));
  Tap(levelled);
  EXPECT_EQ(ads->showCount, 1);
  ASSERT_TRUE(Shown(Gacha()));
  EXPECT_TRUE(Gacha()->_isAdReward);
  EXPECT_EQ(stack->quantity, 0);
  EXPECT_EQ(stack->pickCount, 2);
  EXPECT_EQ(today->adCount, 2);
  CloseGacha();

  // Gray with the countdown from the full cool-down, active again once it has run.
  const int cool = UIShoppingBagDP::AdCoolSeconds();
  EXPECT_TRUE(Gray(levelled));
  EXPECT_EQ(ShownText(levelled.adCoolTime.Get()), Extensions::ToTimeString(cool));
  Tap(levelled);
  EXPECT_EQ(ads->showCount, 1);
  h.world->Advance(cool + 2);
  EXPECT_FALSE(Shown(levelled.adCoolTime.Get()));
  EXPECT_FALSE(Gray(levelled));

  // An ad closed early grants nothing; at 0 left the cell stays gray.
  ads->showOutcome = engine::FakeRewardedAds::ShowOutcome::CloseWithoutReward;
  Tap(levelled);
  EXPECT_EQ(today->adCount, 2);
  today->adCount = 0;
  shop->uiShoppingBag->ResetData(1);
  EXPECT_EQ(Label(levelled), fmt::format("0/{}", dailyAds));
  EXPECT_TRUE(Gray(levelled));
}

TEST_F(ShoppingBagTest, WithTheAdSkipTheAdBagIsGrantedWithoutAnAdAndStillCounts) {
  data->all_data.user->adSkip = true;
  today->freeCount = 0;
  today->adCount = 3;
  today->adPickTime = h.world->GetClock().UtcNow() - engine::TimeSpan::FromSeconds(3600);
  OpenShop();
  Tap(Cell(1));
  EXPECT_EQ(ads->showCount, 0);
  ASSERT_TRUE(Shown(Gacha()));
  EXPECT_EQ(today->adCount, 2);
  EXPECT_LT((h.world->GetClock().UtcNow() - today->adPickTime).TotalSeconds(), 1);
}

TEST_F(ShoppingBagTest, AGemBagIsPaidOnceAndOpenedOrRefusedWithTheShortageBox) {
  CostumeDataManager& costumes = *CostumeDataManager::getInstance();
  const int price = costumes.GetBagDataByType(2)->price;
  data->SetUserGemData(price + 5 - data->GetCurrentGem());
  OpenShop();
  UIShoppingBagDP& bag2 = Cell(2);
  EXPECT_EQ(Label(bag2), std::to_string(price));

  // A type without a stack: exactly one bag, paid once.
  Tap(bag2);
  ASSERT_NE(data->GetShopBagByType(2), nullptr);
  EXPECT_EQ(data->GetShopBagByType(2)->pickCount, 1);
  EXPECT_EQ(data->GetCurrentGem(), 5);
  EXPECT_EQ(ShownText(shop->dia.Get()), "5");
  ASSERT_TRUE(Shown(Gacha()));
  EXPECT_EQ(data->GetShopBagByType(2)->quantity, 0);
  CloseGacha();
  // The bag opened, the cell offers the next one for its price.
  EXPECT_EQ(Label(bag2), std::to_string(price));

  // Too few gems: nothing bought; on the first stages not even the box.
  CommonPopupBase* box = CommonPopupBase::CheckInstance();
  ASSERT_NE(box, nullptr);
  Tap(bag2);
  EXPECT_EQ(data->GetShopBagByType(2)->quantity, 0);
  EXPECT_EQ(data->GetCurrentGem(), 5);
  EXPECT_FALSE(Shown(box));
  data->all_data.user->stageNum = 4;
  Tap(bag2);
  EXPECT_EQ(data->GetShopBagByType(2)->quantity, 0);
  EXPECT_EQ(data->GetCurrentGem(), 5);
  ASSERT_TRUE(Shown(box));
  EXPECT_EQ(testing::BoxView{*box}.Title(), LanguageData::LoadStr("dont_enough_gem"));
  // Its confirm leads to the shop's gems.
  Finger().Tap(box->buttonConfirm->GetGameObject());
  Finger().Advance(0.5);
  EXPECT_TRUE(Shown(shop));
  EXPECT_GT(shop->scrollRect->Content()->AnchoredPosition().y, 0);
}

TEST_F(ShoppingBagTest, BonusCountsAndTheTopLevelShowAsTheCellsSay) {
  auto give = [&](int type, int qty, int picks) {
    auto bag = std::make_shared<ShoppingBag>();
    bag->bagType = type;
    bag->quantity = qty;
    bag->pickCount = picks;
    data->AddUserData<ShoppingBag>(bag);
  };
  give(1, 0, 10000);
  give(2, 2, 0);
  give(3, 0, 7);
  today->freeCount = 1;
  OpenShop();
  EXPECT_EQ(GaugeText(Cell(1)), "Max");
  EXPECT_EQ(ShownText(Cell(1).subText.Get()), "Lv.10");
  EXPECT_EQ(ShownText(Cell(3).subText.Get()),
            Extensions::WithValue(LanguageData::LoadStr("shopping_bag_bonus_1_1"), "3"));
  // Owned bags open from the cell, all of them on the bag-opening screen.
  EXPECT_EQ(Label(Cell(2)), "2");
  const int gems = data->GetCurrentGem();
  const std::size_t owned = data->GetUserDataList<Costume>(nullptr)->size();
  Tap(Cell(2));
  EXPECT_EQ(data->GetCurrentGem(), gems);
  ASSERT_TRUE(Shown(Gacha()));
  EXPECT_EQ(data->GetShopBagByType(2)->quantity, 0);
  EXPECT_EQ(data->GetUserDataList<Costume>(nullptr)->size(), owned + 2);
}

TEST_F(ShoppingBagTest, TheOddsPopUpListsEveryLevelOrOneRowCentred) {
  auto bag = std::make_shared<ShoppingBag>();
  bag->bagType = 1;
  bag->pickCount = 16;  // 5 + 10 opened: level 3
  data->AddUserData<ShoppingBag>(bag);
  OpenShop();
  Finger().Tap(Cell(1).buttonInfo->GetGameObject());
  UIShoppingBagInfo* odds = shop->shoppingBagInfo.Get();
  ASSERT_TRUE(Shown(odds));
  EXPECT_TRUE(shop->infoBg->ActiveInHierarchy());
  engine::RectTransform* content = odds->scrollRect->Content();
  const auto levels = CostumeDataManager::getInstance()->GetBagDataList();
  int focused = 0;
  for (int i = 0; i < content->ChildCount(); ++i) {
    auto* row = content->GetChild(i)->GetGameObject().GetComponent<UIShoppingBagInfoDP>();
    ASSERT_EQ(row->GetGameObject().ActiveSelf(), i < static_cast<int>(levels.size()));
    EXPECT_EQ(ShownText(row->level.Get()), "Lv." + std::to_string(i + 1));
    if (Shown(row->focusBg.Get())) {
      ++focused;
      EXPECT_EQ(i, 2);
    }
  }
  EXPECT_EQ(focused, 1);
  Finger().Tap(odds->buttonClose->GetGameObject());
  EXPECT_FALSE(Shown(odds));
  EXPECT_FALSE(shop->infoBg->ActiveInHierarchy());

  // One row for a bought bag; four grades placed to be centred, or after the level.
  Finger().Tap(Cell(2).buttonInfo->GetGameObject());
  ASSERT_TRUE(Shown(odds));
  EXPECT_EQ(Extensions::ActiveChildCount(*content), 1);
  auto* row = content->GetChild(0)->GetGameObject().GetComponent<UIShoppingBagInfoDP>();
  row->SetDP("50,30,15,5,0,0", 0, false);
  auto& icons = dynamic_cast<engine::RectTransform&>(row->icons->GetTransform());
  EXPECT_EQ(Extensions::ActiveChildCount(icons), 4);
  EXPECT_FLOAT_EQ(icons.AnchoredPosition().x, -71);
  EXPECT_FALSE(Shown(row->level.Get()));
  EXPECT_EQ(ShownText(icons.GetChild(0)->GetGameObject().GetComponent<engine::Image>()), "50%");
  row->SetDP("50,30,15,5,0,0", 3, false);
  EXPECT_FLOAT_EQ(icons.AnchoredPosition().x, 58);
  EXPECT_EQ(ShownText(row->level.Get()), "Lv.3");
  // The sub-grade positions carry their "+n" badge.
  row->SetDP("0,0,50,35,12,3", 0, false);
  EXPECT_EQ(Extensions::ActiveChildCount(icons), 4);
  std::vector<engine::Text*> last =
      icons.GetChild(3)->GetGameObject().GetComponentsInChildren<engine::Text>(false);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[0]->GetText(), "3%");
  EXPECT_EQ(last[1]->GetText(), "+2");
}

}  // namespace
}  // namespace game
