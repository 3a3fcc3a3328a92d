#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/Package_Buy_Data.h"
#include "economy/PackageDataManager.h"
#include "engine/FakeStore.h"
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
#include "ui/package/PopupPackageAlert.h"
#include "ui/package/PopupPackageResult.h"
#include "ui/package/UIGemPackage.h"
#include "ui/package/UIGemPackageDP.h"
#include "ui/package/UIPackageInfo.h"
#include "ui/package/UIPackageShop.h"
#include "ui/package/UISpecialPackage.h"
#include "ui/package/UISpecialPackageDP.h"

namespace game {
namespace {

using testing::CloseMessageBox;
using testing::DismissPurchaseResult;
using testing::Shown;
using testing::ShownText;

// Stage 1-1 of the sample data resumed past the tutorial, with a store that waits for the
// test to pay; the shop is reached from the HUD.
class PackageShopTest : public ::testing::Test, protected testing::SampleStage {
 protected:
  void SetUp() override {
    engine::Services::SetStore(store);
    stage = ResumeFirstStage();
    ASSERT_NE(stage, nullptr);
    hud = stage->GetMainUI();
    ASSERT_NE(hud, nullptr);
    shop = hud->PackageShopObj.Get();
    ASSERT_NE(shop, nullptr);
  }
  void TearDown() override { engine::Services::SetStore(nullptr); }

  engine::UIDriver Finger() { return engine::UIDriver(*h.world); }
  // The plus button beside the HUD's gems.
  void TapGemPlus() {
    engine::Transform* panel = hud->dia->GetTransform().Parent();
    auto* plus = Extensions::GetComponentInOnlyChildren<UIMenuButton>(*panel, false);
    ASSERT_NE(plus, nullptr);
    Finger().Tap(plus->GetGameObject());
    Finger().Advance(0.2);
  }
  engine::RectTransform& Content() const { return *shop->scrollRect->Content(); }
  engine::RectTransform& RectOf(engine::Component* c) const {
    return dynamic_cast<engine::RectTransform&>(c->GetTransform());
  }
  UIGemPackageDP& GemCell(int i) const { return *shop->uiGemPackage->listDP[i].Get(); }
  void CloseBox() { CloseMessageBox(*h.world); }
  void DismissResult() { DismissPurchaseResult(*h.world, *stage->packageInfo.Get()); }
  void GiveGranted(int packageNum) {
    auto record = std::make_shared<Package_Buy_Data>();
    record->packageNum = packageNum;
    record->rewardCheck = true;
    data->SetUserPackage(record);
  }

  std::shared_ptr<engine::FakeStore> store = std::make_shared<engine::FakeStore>();
  StageManager* stage = nullptr;
  UIMain* hud = nullptr;
  UIPackageShop* shop = nullptr;
};

TEST_F(PackageShopTest, TheGemPlusOpensTheShopAtItsGemsInTheBagsSpecialsGemsStack) {
  TapGemPlus();
  ASSERT_TRUE(Shown(shop));
  EXPECT_EQ(ShownText(shop->dia.Get()), std::to_string(data->GetCurrentGem()));
  const float gemHeight = RectOf(shop->uiGemPackage.Get()).SizeDelta().y;
  EXPECT_FLOAT_EQ(RectOf(shop->uiGemPackage.Get()).AnchoredPosition().y, -1775);
  EXPECT_FLOAT_EQ(Content().SizeDelta().y, 775 + 1000 + gemHeight);
  EXPECT_FLOAT_EQ(Content().AnchoredPosition().y, gemHeight);
  EXPECT_FALSE(shop->isGemFocus);

  // Closed and opened by the HUD's shop button: at the top again.
  Finger().Tap(shop->buttonClose->GetGameObject());
  EXPECT_FALSE(Shown(shop));
  Finger().Tap(hud->packageShop->GetGameObject());
  ASSERT_TRUE(Shown(shop));
  EXPECT_FLOAT_EQ(Content().AnchoredPosition().y, 0);
  EXPECT_EQ(h.analytics->Count("open_UI"), 2);
}

TEST_F(PackageShopTest, WithEveryMainPackageBoughtTheSpecialSectionShrinks) {
  for (const Package_Data& p : PackageDataManager::getInstance()->listPackageData) {
    if (p.eps_group_main == 1 && p.eps_group_sub == 0) GiveGranted(p.platform_share_num);
  }
  Finger().Tap(hud->packageShop->GetGameObject());
  ASSERT_TRUE(Shown(shop));
  EXPECT_FLOAT_EQ(RectOf(shop->uiSpecialPackage.Get()).SizeDelta().y, 660);
  EXPECT_FLOAT_EQ(RectOf(shop->uiGemPackage.Get()).AnchoredPosition().y, -1435);
  EXPECT_FALSE(Shown(shop->uiSpecialPackage->mainDP.Get()));
}

TEST_F(PackageShopTest, AGemPackagePaysOncePerPaidTransactionAndItsDoubleOfferRunsOut) {
  TapGemPlus();
  // The first gem row: its line holds 120, doubled for one benefit purchase.
  UIGemPackageDP& cell = GemCell(0);
  EXPECT_EQ(ShownText(cell.rewardBase.Get()), "60");
  EXPECT_EQ(ShownText(cell.rewardM.Get()), "120");
  EXPECT_EQ(ShownText(cell.remainCount.Get()),
            Extensions::WithValue(LanguageData::LoadStr("sale_count"), "1"));
  EXPECT_EQ(ShownText(cell.buttonBuy.Get()), Extensions::PriceString(1200));
  const int gems = data->GetCurrentGem();

  // Cancelled and failed purchases grant nothing and record nothing; the message box says
  // so and is put away.
  Finger().Tap(cell.buttonBuy->GetGameObject());
  ASSERT_EQ(store->Waiting(), 1u);
  EXPECT_EQ(data->GetCurrentGem(), gems);
  ASSERT_TRUE(store->Cancel());
  CloseBox();
  Finger().Tap(cell.buttonBuy->GetGameObject());
  ASSERT_TRUE(store->Fail("card declined"));
  CloseBox();
  EXPECT_EQ(data->GetCurrentGem(), gems);
  EXPECT_TRUE(!data->all_data.user->listPackageBuy || data->all_data.user->listPackageBuy->empty());

  // Paid: the doubled amount once, the receipt replayed grants nothing more.
  Finger().Tap(cell.buttonBuy->GetGameObject());
  ASSERT_TRUE(store->Pay());
  EXPECT_EQ(data->GetCurrentGem(), gems + 120);
  EXPECT_EQ(ShownText(shop->dia.Get()), std::to_string(gems + 120));
  DismissResult();
  ASSERT_TRUE(store->ReplayLast());
  EXPECT_EQ(data->GetCurrentGem(), gems + 120);
  ASSERT_EQ(data->all_data.user->listPackageBuy->size(), 1u);
  const auto& record = *data->all_data.user->listPackageBuy->front();
  EXPECT_TRUE(record.isBenefit);
  EXPECT_TRUE(record.rewardCheck);
  EXPECT_EQ(record.packageCode, store->paid.back().transactionId);

  // The offer is used up: the cell shows the normal amount only and the next purchase
  // grants it.
  EXPECT_EQ(ShownText(cell.rewardBase.Get()), "60");
  EXPECT_FALSE(Shown(cell.rewardM.Get()));
  EXPECT_FALSE(Shown(cell.multiTag.Get()));
  Finger().Tap(cell.buttonBuy->GetGameObject());
  ASSERT_TRUE(store->Pay());
  EXPECT_EQ(data->GetCurrentGem(), gems + 180);
  EXPECT_FALSE(data->all_data.user->listPackageBuy->back()->isBenefit);
}

TEST_F(PackageShopTest, APackageWithABrokenLineGrantsNothingOfIt) {
  PackageDataManager& packages = *PackageDataManager::getInstance();
  // A box of gems and a costume the catalogue does not hold.
  packages.listPackageReward.push_back({900, 9, PackageDataManager::kRewardCostume, "99999,1"});
  const int gems = data->GetCurrentGem();
  Package_Data gemRow = *packages.GetPackageByNum(9);
  EXPECT_FALSE(stage->packageInfo->GrantPackage(gemRow, true, "t-1"));
  EXPECT_EQ(data->GetCurrentGem(), gems);
  EXPECT_TRUE(!data->all_data.user->listPackageBuy || data->all_data.user->listPackageBuy->empty());
}

TEST_F(PackageShopTest, TheCarouselTurnsEveryFiveSecondsAndFollowsSwipes) {
  Finger().Tap(hud->packageShop->GetGameObject());
  UISpecialPackage& special = *shop->uiSpecialPackage.Get();
  const int banners = special.ActiveBanners();
  ASSERT_GE(banners, 3);
  EXPECT_EQ(special.currentIndex, 0);
  h.world->Advance(5.2);
  EXPECT_EQ(special.currentIndex, 1);
  h.world->Advance(5);
  EXPECT_EQ(special.currentIndex, 2);
  h.world->Advance(5.0 * (banners - 2));
  EXPECT_EQ(special.currentIndex, 0);

  // Scrolled down to the banners, a swipe to the left moves one banner on; one to the
  // right at the first banner stays.
  // The glide back to the first banner ends.
  Content().SetAnchoredPosition({0, 500});
  Finger().Advance(0.6);
  // Swipes start on a banner's first reward and reach the carousel, which takes drags.
  const engine::Vector2 from = Finger().PointOf(*special.listDP[0]->DPs[0].Get());
  auto swipe = [&](engine::Vector2 by) {
    Finger().Input().Drag(from, from + by);
    Finger().Advance(0.6);
  };
  swipe({-500, 0});
  EXPECT_EQ(special.currentIndex, 1);
  swipe({500, 0});
  EXPECT_EQ(special.currentIndex, 0);
  swipe({500, 0});
  EXPECT_EQ(special.currentIndex, 0);
  // A small one snaps back.
  swipe({-30, 0});
  EXPECT_EQ(special.currentIndex, 0);

  // A mostly vertical swipe scrolls the shop and leaves the banner in place.
  const float before = Content().AnchoredPosition().y;
  swipe({10, 200});
  EXPECT_EQ(special.currentIndex, 0);
  EXPECT_GT(std::abs(Content().AnchoredPosition().y - before), 100);
}

TEST_F(PackageShopTest, BannersShowTheirPriceDiscountAndRewards) {
  Finger().Tap(hud->packageShop->GetGameObject());
  UISpecialPackage& special = *shop->uiSpecialPackage.Get();
  const std::vector<Package_Data> onSale =
      PackageDataManager::getInstance()->GetPackageListByEps(1, 1);
  ASSERT_EQ(special.ActiveBanners(), static_cast<int>(onSale.size()));
  const UISpecialPackageDP& first = *special.listDP[0].Get();
  EXPECT_EQ(ShownText(first.buttonBuy.Get()), Extensions::PriceString(onSale[0].price_discount));
  EXPECT_EQ(ShownText(first.discountPrice.Get()), Extensions::PriceString(onSale[0].price));
  EXPECT_EQ(ShownText(first.discountPer.Get()), onSale[0].discount);
  const auto lines = PackageDataManager::getInstance()->GetPackageReward(onSale[0].package_box);
  int shownCells = 0;
  for (const auto& dp : first.DPs) shownCells += dp->ActiveInHierarchy() ? 1 : 0;
  EXPECT_EQ(shownCells, static_cast<int>(lines.size()));

  // A free banner with no discount: the sign and 0, no struck price, no tag.
  Package_Data free = onSale[0];
  free.price_discount = 0;
  free.discount = "0%";
  special.listDP[0]->SetDP(free);
  EXPECT_EQ(ShownText(first.buttonBuy.Get()), Extensions::PriceString(0));
  EXPECT_FALSE(Shown(first.discountPrice.Get()));
  EXPECT_FALSE(Shown(first.discountPer.Get()));
}

}  // namespace
}  // namespace game
