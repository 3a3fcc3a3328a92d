#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/Package_Buy_Data.h"
#include "data/ShoppingBag.h"
#include "data/UserSpecialShop.h"
#include "economy/AdManager.h"
#include "economy/PackageDataManager.h"
#include "economy/SpecialShopManager.h"
#include "engine/FakeRewardedAds.h"
#include "engine/FakeStore.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "scenarios/SampleStage.h"
#include "stage/StageManager.h"
#include "ui/ScreenHarness.h"
#include "ui/UIMain.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/common/UIMenuButton.h"
#include "ui/package/UIPackageShop.h"
#include "ui/shop/UISpecialShop.h"
#include "ui/shop/UISpecialShopDP.h"
#include "ui/special/UISpecial.h"

namespace game {
namespace {

using testing::CloseMessageBox;
using testing::DismissPurchaseResult;
using testing::Shown;
using testing::ShownText;
using Shop = SpecialShopManager;

SpecialShop Slot(int idx, int type, int value, int price, int discount) {
  SpecialShop slot;
  slot.idx = idx;
  slot.rewardType = type;
  slot.rewardValue = value;
  slot.price = price;
  slot.discount = discount;
  return slot;
}

// Stage 1-1 of the sample data resumed past the tutorial, with ads and a store that answer
// as each test says; the shop is opened by the HUD's special-shop button, with today's slots
// set by the test: 10 free gems, package 2 at 20 % off, a gold bag for 300 gems at 10 % off
// and costume 27 for 150 gems.
class SpecialShopTest : public ::testing::Test, protected testing::SampleStage {
 protected:
  void SetUp() override {
    Start();
    engine::Services::SetAds(ads);
    engine::Services::SetStore(store);
    AdManager::getInstance();
    SaveFirstStagePastTutorial();
    stage = Enter(false);
    ASSERT_NE(stage, nullptr);
    hud = stage->GetMainUI();
    ASSERT_NE(hud, nullptr);
    today = Shop::getInstance()->GetTodayShop();
    ASSERT_NE(today, nullptr);
    SetSlots({Slot(0, Shop::kRewardGem, 10, 0, 0), Slot(1, Shop::kRewardPackage, 2, 0, 20),
              Slot(2, Shop::kRewardBag, 3, 300, 10), Slot(3, Shop::kRewardCostume, 27, 150, 0)});
  }
  void TearDown() override { engine::Services::SetStore(nullptr); }

  void SetSlots(const std::vector<SpecialShop>& slots) {
    today->listSpecialShop = MakeSaveList<SpecialShop>();
    for (const SpecialShop& s : slots) {
      today->listSpecialShop->push_back(std::make_shared<SpecialShop>(s));
    }
  }
  engine::UIDriver Finger() { return engine::UIDriver(*h.world); }
  UISpecialShop& Open() {
    Finger().Tap(hud->specialShop->GetGameObject());
    UISpecialShop* shop = hud->SpecialShopObj.Get();
    EXPECT_TRUE(Shown(shop));
    return *shop;
  }
  UISpecialShopDP& Cell(int k) { return *hud->SpecialShopObj->costumeDPs[k].Get(); }
  // A tap on the slot's buy button; a reward box it drops is waited out.
  void Buy(int k) {
    Finger().Tap(Cell(k).buttonBuy->GetGameObject());
    Finger().Advance(0.1);
    UISpecial* box = stage->specialUI.Get();
    ASSERT_TRUE(RunUntil([box] { return !box->IsShown(); }, 10)) << "the reward box stays";
  }
  std::string Price(int k) { return ShownText(Cell(k).buttonBuy.Get()); }
  bool Gray(int k) {
    const auto* image = Cell(k).buttonBuy->GetGameObject().GetComponent<engine::Image>();
    return image->GetMaterial() != nullptr && image->GetMaterial()->grayscale;
  }
  SpecialShop& Saved(int idx) { return *Shop::getInstance()->GetSlot(idx); }
  int Bags(int type) {
    auto bag =
        data->GetUserData<ShoppingBag>([type](const ShoppingBag& b) { return b.bagType == type; });
    return bag ? bag->quantity : 0;
  }
  void SetGems(int gems) { data->all_data.user->currentGem = gems; }

  std::shared_ptr<engine::FakeRewardedAds> ads = std::make_shared<engine::FakeRewardedAds>();
  std::shared_ptr<engine::FakeStore> store = std::make_shared<engine::FakeStore>();
  StageManager* stage = nullptr;
  UIMain* hud = nullptr;
  std::shared_ptr<UserSpecialShop> today;
};

TEST_F(SpecialShopTest, TheHudButtonShowsTheDaysSlotsWithTheirPricesAndTheCountdown) {
  SetGems(1000);
  UISpecialShop& shop = Open();
  EXPECT_EQ(ShownText(shop.dia.Get()), "1000");
  // 08:00 UTC: sixteen hours to the renewal.
  EXPECT_EQ(ShownText(shop.rechargeTime.Get()),
            LanguageData::LoadStr("product_renewal_time") + " 15H59M");

  EXPECT_EQ(Price(0), "10");
  EXPECT_TRUE(Shown(Cell(0).synthesize.Get())) << "the free gems are marked until taken";
  EXPECT_FALSE(Shown(Cell(0).saleTag.Get()));

  const Package_Data package = *PackageDataManager::getInstance()->GetPackageByNum(2);
  EXPECT_EQ(Price(1), Extensions::PriceString(package.price_discount));
  EXPECT_EQ(ShownText(Cell(1).salePrice.Get()), Extensions::PriceString(package.price));
  EXPECT_EQ(ShownText(Cell(1).saleTag.Get()), "20% " + LanguageData::LoadStr("off"));

  EXPECT_EQ(Price(2), "270");
  EXPECT_EQ(ShownText(Cell(2).salePrice.Get()), "300");
  EXPECT_EQ(ShownText(Cell(2).saleTag.Get()), "10% " + LanguageData::LoadStr("off"));
  EXPECT_EQ(ShownText(Cell(2).title.Get()), LanguageData::LoadStr("shopping_bag_3"));

  EXPECT_EQ(Price(3), "150");
  EXPECT_FALSE(Shown(Cell(3).salePrice.Get()));
  EXPECT_FALSE(Shown(Cell(3).saleTag.Get()));

  Finger().Tap(shop.buttonClose->GetGameObject());
  EXPECT_FALSE(Shown(&shop));
}

TEST_F(SpecialShopTest, ABagIsChargedItsShownPriceOnceAndABoughtSlotIgnoresTaps) {
  SetGems(280);
  Open();
  Buy(2);
  EXPECT_EQ(data->GetCurrentGem(), 10) << "the discounted 270 is what is charged";
  EXPECT_EQ(Bags(3), 1);
  EXPECT_TRUE(Saved(2).isBuy);
  EXPECT_TRUE(Gray(2));
  EXPECT_EQ(ShownText(hud->SpecialShopObj->dia.Get()), "10");

  SetGems(1000);
  Buy(2);
  EXPECT_EQ(data->GetCurrentGem(), 1000);
  EXPECT_EQ(Bags(3), 1);
  // Nor does the manager sell it twice when asked directly.
  EXPECT_EQ(Shop::getInstance()->BuyShopItem(2), Shop::BuyResult::Bought);
  EXPECT_EQ(Bags(3), 1);
}

TEST_F(SpecialShopTest, TooFewGemsSpendNothingAndFromTheFourthStageOpenTheShortageBox) {
  struct Case {
    int stage;
    bool box;
  };
  for (const Case& c : {Case{1, false}, Case{4, true}}) {
    SCOPED_TRACE(c.stage);
    MoveTo(1, c.stage, 19);
    SetGems(269);
    UISpecialShop& shop = Open();
    Buy(2);
    EXPECT_EQ(data->GetCurrentGem(), 269);
    EXPECT_EQ(Bags(3), 0);
    EXPECT_FALSE(Saved(2).isBuy);
    CommonPopupBase& box = *CommonPopupBase::CheckInstance();
    ASSERT_EQ(box.IsShown(), c.box);
    if (!c.box) {
      SetGems(149);
      Buy(3);
      EXPECT_EQ(data->GetCurrentGem(), 149);
      EXPECT_FALSE(Saved(3).isBuy);
      Finger().Tap(shop.buttonClose->GetGameObject());
      continue;
    }
    EXPECT_EQ(testing::BoxView{box}.Title(), LanguageData::LoadStr("dont_enough_gem"));
    Finger().TapText(LanguageData::LoadStr("check"));
    EXPECT_FALSE(Shown(&shop)) << "the box's button puts the shop away";
    EXPECT_TRUE(Shown(hud->PackageShopObj.Get()));
  }
}

TEST_F(SpecialShopTest, TheFreeGemsComeAfterTheAdOnlyAndOnce) {
  SetGems(0);
  Open();
  // No ad to show: nothing granted, the slot still offered.
  ads->showOutcome = engine::FakeRewardedAds::ShowOutcome::FailToShow;
  Buy(0);
  EXPECT_EQ(data->GetCurrentGem(), 0);
  EXPECT_FALSE(Saved(0).isBuy);
  EXPECT_FALSE(Gray(0));

  ads->showOutcome = engine::FakeRewardedAds::ShowOutcome::Hold;
  Buy(0);
  EXPECT_EQ(data->GetCurrentGem(), 0) << "nothing before the ad pays";
  ads->GrantHeld();
  Finger().Advance(0.1);
  UISpecial* box = stage->specialUI.Get();
  ASSERT_TRUE(RunUntil([box] { return !box->IsShown(); }, 10));
  EXPECT_EQ(data->GetCurrentGem(), 10);
  EXPECT_TRUE(Saved(0).isBuy);
  EXPECT_TRUE(Gray(0));
  EXPECT_FALSE(Shown(Cell(0).synthesize.Get()));

  ads->showOutcome = engine::FakeRewardedAds::ShowOutcome::Grant;
  Buy(0);
  EXPECT_EQ(data->GetCurrentGem(), 10);
}

TEST_F(SpecialShopTest, ThePackageIsBoughtThroughTheStoreAndOnlyAPaidOneCounts) {
  Open();
  Buy(1);
  ASSERT_EQ(store->Waiting(), 1u);
  store->Cancel();
  Finger().Advance(0.1);
  EXPECT_FALSE(Saved(1).isBuy);
  EXPECT_FALSE(Gray(1));
  CloseMessageBox(*h.world);

  Buy(1);
  ASSERT_TRUE(store->Pay());
  Finger().Advance(0.1);
  EXPECT_TRUE(Saved(1).isBuy);
  EXPECT_TRUE(Gray(1));
  ASSERT_NE(data->all_data.user->listPackageBuy, nullptr);
  ASSERT_EQ(data->all_data.user->listPackageBuy->size(), 1u);
  EXPECT_EQ(data->all_data.user->listPackageBuy->front()->packageNum, 2);
  EXPECT_TRUE(data->all_data.user->listPackageBuy->front()->isBenefit);
  DismissPurchaseResult(*h.world, *StageManager::CheckInstance()->packageInfo.Get());
  Buy(1);
  EXPECT_EQ(store->Waiting(), 0u) << "a bought package slot asks the store no more";
}

TEST_F(SpecialShopTest, APackageBoughtToItsLimitElsewhereIsNotOfferedNorSold) {
  auto record = std::make_shared<Package_Buy_Data>();
  record->packageNum = 2;
  record->rewardCheck = true;
  data->SetUserPackage(record);
  Open();
  EXPECT_FALSE(Shown(&Cell(1)));
  EXPECT_TRUE(Shown(&Cell(2)));
  EXPECT_EQ(Shop::getInstance()->BuyShopItem(1), Shop::BuyResult::Unavailable);
  EXPECT_EQ(store->Waiting(), 0u);
  EXPECT_FALSE(Saved(1).isBuy);
}

TEST_F(SpecialShopTest, MidnightRenewsTheSlotsWhileTheShopIsShown) {
  SetGems(1000);
  UISpecialShop& shop = Open();
  Buy(3);
  ASSERT_TRUE(Gray(3));
  // A second before midnight nothing changes.
  h.world->GetClock().SetUtcNow(
      engine::DateTime(2026, 3, 10, 23, 59, 58, engine::DateTimeKind::Utc));
  Finger().Advance(1.1);
  EXPECT_TRUE(Gray(3));
  EXPECT_THAT(ShownText(shop.rechargeTime.Get()), ::testing::EndsWith("S"));
  Finger().Advance(2);
  EXPECT_EQ(today->dataTime, engine::DateTime(2026, 3, 11, 0, 0, 0, engine::DateTimeKind::Utc));
  ASSERT_NE(today->listSpecialShop, nullptr);
  EXPECT_EQ(today->listSpecialShop->size(), Shop::getInstance()->_listSpecialShopData.size());
  for (const auto& slot : *today->listSpecialShop) EXPECT_FALSE(slot->isBuy);
  EXPECT_FALSE(Gray(3));
  EXPECT_THAT(ShownText(shop.rechargeTime.Get()), ::testing::EndsWith(" 23H59M"));
}

TEST_F(SpecialShopTest, BrokenSlotsOfTodayAreMadeAnewAndSoundOnesKept) {
  SetSlots({Slot(0, Shop::kRewardBag, 3, -50, 0)});
  Open();
  ASSERT_NE(today->listSpecialShop, nullptr);
  EXPECT_EQ(today->listSpecialShop->size(), Shop::getInstance()->_listSpecialShopData.size());
  for (const auto& slot : *today->listSpecialShop) EXPECT_GE(slot->price, 0);
  Finger().Tap(hud->SpecialShopObj->buttonClose->GetGameObject());

  // Opening again keeps the day's slots and their purchases.
  today->listSpecialShop->front()->isBuy = true;
  const auto kept = today->listSpecialShop;
  Open();
  EXPECT_EQ(today->listSpecialShop, kept);
  EXPECT_TRUE(Gray(0));
  Finger().Tap(hud->SpecialShopObj->buttonClose->GetGameObject());

  // A slot whose costume the catalogue lacks sells nothing and shows no cell.
  SetSlots({Slot(0, Shop::kRewardGem, 10, 0, 0), Slot(1, Shop::kRewardCostume, 99999, 60, 0)});
  Open();
  EXPECT_TRUE(Shown(&Cell(0)));
  EXPECT_FALSE(Shown(&Cell(1)));
  EXPECT_FALSE(Shown(&Cell(2))) << "no slot for it today";
  SetGems(100);
  EXPECT_EQ(Shop::getInstance()->BuyShopItem(1), Shop::BuyResult::NoSlot);
  EXPECT_EQ(data->GetCurrentGem(), 100);
}

}  // namespace
}  // namespace game
