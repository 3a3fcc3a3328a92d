/*
 * Runs package purchases from start to end on a resumed sample stage: a page is opened from a shop
 * banner, a direct offer on the HUD or the stage itself, its buy button is tapped, and the fake
 * store then pays, cancels, fails or replays. The tests compare gems, purchase records and visible
 * windows before and after each store answer, because nothing may be granted until the store has
 * paid. A successful purchase leads from the page to the result, then the alert, and from there to
 * the options screen. Other tests cover the daily countdown, the reward descriptions, packages
 * that cannot be granted and the back key.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "economy/CostumeDataManager.h"
#include "economy/PackageDataManager.h"
#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/FakeStore.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "scenarios/SampleStage.h"
#include "stage/StageManager.h"
#include "ui/CostumeInfoLook.h"
#include "ui/ScreenHarness.h"
#include "ui/UIMain.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/PopupCostume.h"
#include "ui/option/UIOption.h"
#include "ui/package/PopupPackageAlert.h"
#include "ui/package/PopupPackageResult.h"
#include "ui/package/PopupRewardInfo.h"
#include "ui/package/UIPackageInfo.h"
#include "ui/package/UIPackageInfoDP.h"
#include "ui/package/UIPackageRewardDP.h"
#include "ui/package/UIPackageShop.h"
#include "ui/package/UISpecialPackage.h"
#include "ui/package/UISpecialPackageDP.h"

namespace game {
namespace {

using testing::Shown;
using testing::ShownText;

// Stands beside testing::Shown as an overload for references to plain game objects. An empty
// reference counts as not shown, and an active object under an inactive parent does too.
bool Shown(const engine::Ref<engine::GameObject>& part) {
  return part && part->ActiveInHierarchy();
}

// Stage 1-1 of the sample data resumed past the tutorial, with a store that waits for the
// test to pay; pages are reached from the shop's banners and the HUD's direct offers.
class PackageInfoTest : public ::testing::Test, protected testing::SampleStage {
 protected:
  void SetUp() override {
    // The store is in place before the stage resumes, so whatever looks it up during start-up
    // finds the fake one.
    engine::Services::SetStore(store);
    stage = ResumeFirstStage();
    ASSERT_NE(stage, nullptr);
    hud = stage->GetMainUI();
    ASSERT_NE(hud, nullptr);
    info = stage->packageInfo.Get();
    ASSERT_NE(info, nullptr);
    packages = PackageDataManager::getInstance();
  }
  // The services are reached statically and outlive the fixture, so the fake store is taken out
  // again and cannot reach the next test.
  void TearDown() override { engine::Services::SetStore(nullptr); }

  engine::UIDriver Finger() { return engine::UIDriver(*h.world); }
  // Finds the page by its kind whether it is shown or not; nullptr if there is none.
  UIPackageInfoDP* Page(PackagePage kind) const {
    for (const auto& page : info->listInfoDP) {
      if (page->packageInfoType == kind) return page.Get();
    }
    return nullptr;
  }
  // Returns the first visible page, or nullptr when all are hidden. Tests use it both to get the
  // page a tap opened and to prove that none did.
  UIPackageInfoDP* ShownPage() const {
    for (const auto& page : info->listInfoDP) {
      if (Shown(page.Get())) return page.Get();
    }
    return nullptr;
  }
  // Opens the shop from the HUD and taps the banner of the carousel that sells `page`.
  UIPackageInfoDP* TapBannerOf(int page) {
    Finger().Tap(hud->packageShop->GetGameObject());
    UIPackageShop* shop = hud->PackageShopObj.Get();
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns a pointer.
    EXPECT_TRUE(Shown(shop));
    // The position in this list is also used as the index into the carousel's cells, so both must
    // have the same order. If they differed, the tap would land on another package's banner.
    const std::vector<Package_Data> onSale = packages->GetPackageListByEps(1, 1);
    UISpecialPackage& special = *shop->uiSpecialPackage.Get();
    for (std::size_t i = 0; i < onSale.size(); ++i) {
      if (onSale[i].page_os_share != page) continue;
      // The shop scrolled down to the carousel, the carousel turned to the banner.
      shop->scrollRect->Content()->SetAnchoredPosition({0, 500});
      special.currentIndex = static_cast<int>(i);
      special.FocusIdx(static_cast<int>(i), 0, MoveDirection::Left, false);
      // Gives the carousel time to settle before the tap, which goes to the banner's position on
      // the screen; the short advance after it lets the page open.
      Finger().Advance(0.6);
      Finger().Tap(special.listDP[i]->buttonBuy->GetGameObject());
      Finger().Advance(0.1);
      return ShownPage();
    }
    // Marks the test as failed but goes on, so callers still check the returned pointer before
    // using it.
    ADD_FAILURE() << "no banner sells page " << page;
    return nullptr;
  }
  // The purchase list may not exist yet for a player who has bought nothing; that counts as 0
  // records.
  std::size_t Records() const {
    const auto& list = data->all_data.user->listPackageBuy;
    return list ? list->size() : 0;
  }
  // Reads the reward captions in cell order and skips inactive cells, so spare cells on a page do
  // not add entries.
  std::vector<std::string> ShownCaptions(
      const std::vector<engine::Ref<engine::GameObject>>& cells) {
    std::vector<std::string> out;
    for (const auto& cell : cells) {
      if (!cell->ActiveInHierarchy()) continue;
      out.push_back(ShownText(cell->GetComponent<UIPackageRewardDP>()->explain.Get()));
    }
    return out;
  }
  // The panel is normally inactive, so the search has to include inactive children.
  PopupRewardInfo* RewardInfo() const {
    return info->GetGameObject().GetComponentInChildren<PopupRewardInfo>(true);
  }

  // Made anew for each test, as googletest builds a fresh fixture object every time. The fixture
  // and the services share ownership, so the test can still make it pay or fail.
  std::shared_ptr<engine::FakeStore> store = std::make_shared<engine::FakeStore>();
  StageManager* stage = nullptr;
  UIMain* hud = nullptr;
  UIPackageInfo* info = nullptr;
  PackageDataManager* packages = nullptr;
};

TEST_F(PackageInfoTest, ABannerOpensItsPageWhichSellsThePackageAndListsTheGrant) {
  // Page 7: gems, bags and a costume.
  UIPackageInfoDP* page = TapBannerOf(7);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->packageInfoType, PackagePage::luxury);
  const Package_Data package = *packages->GetPackageData(7);
  EXPECT_EQ(ShownText(page->title.Get()), LanguageData::LoadStr("package_8"));
  // The button carries the discounted price, while texts[0] shows the full price and texts[1] the
  // discount.
  EXPECT_EQ(ShownText(page->buttonBuy1.Get()), Extensions::PriceString(package.price_discount));
  EXPECT_EQ(ShownText(page->texts[0].Get()), Extensions::PriceString(package.price));
  EXPECT_EQ(ShownText(page->texts[1].Get()), package.discount);
  EXPECT_EQ(ShownText(page->texts[2].Get()), LanguageData::LoadStr("off"));
  const std::vector<Package_list> lines = packages->GetPackageReward(package.package_box);
  ASSERT_EQ(lines.size(), 3u);
  // Three reward lines give three visible captions: 400 gems, 2 bags and 1 costume. The result
  // popup must later list the same three in the same order.
  EXPECT_EQ(ShownCaptions(page->DPs), (std::vector<std::string>{"400", "2", "1"}));
  EXPECT_TRUE(info->CheckActiveUI());
  EXPECT_EQ(h.analytics->Count("package"), 1);

  // Gems are compared with this starting amount, so the checks do not depend on what the sample
  // save holds.
  const int gems = data->GetCurrentGem();
  Finger().Tap(page->buttonBuy1->GetGameObject());
  ASSERT_EQ(store->Waiting(), 1u);
  // Nothing before the store has been paid.
  EXPECT_EQ(data->GetCurrentGem(), gems);
  ASSERT_TRUE(store->Pay());
  Finger().Advance(0.1);
  EXPECT_EQ(data->GetCurrentGem(), gems + 400);
  ASSERT_EQ(Records(), 1u);
  EXPECT_TRUE(data->all_data.user->listPackageBuy->front()->isBenefit);
  // The record stores the package's platform_share_num, not the page number used to open it.
  EXPECT_EQ(data->all_data.user->listPackageBuy->front()->packageNum, package.platform_share_num);

  // The page closed, the result lists what was granted.
  EXPECT_FALSE(Shown(page));
  PopupPackageResult* result = info->resultPopup.Get();
  ASSERT_TRUE(Shown(result));
  EXPECT_EQ(ShownText(result->subText.Get()), LanguageData::LoadStr("buy_package_notice"));
  EXPECT_EQ(ShownCaptions(result->ResultDPs), (std::vector<std::string>{"400", "2", "1"}));
  auto& window = dynamic_cast<engine::RectTransform&>(result->scrollRect->GetTransform());
  EXPECT_FLOAT_EQ(window.SizeDelta().x, 510);
  EXPECT_TRUE(info->CheckActiveUI());

  // A receipt replayed grants nothing more and opens nothing.
  Finger().Tap(result->buttonConfirm->GetGameObject());
  EXPECT_FALSE(Shown(result));
  // Replays the last receipt after the result was closed, so a result opened a second time would
  // be noticed. The gems stay at the start plus 400 and there is still one record.
  ASSERT_TRUE(store->ReplayLast());
  EXPECT_EQ(data->GetCurrentGem(), gems + 400);
  EXPECT_EQ(Records(), 1u);
  EXPECT_FALSE(Shown(result));

  // The result's confirm led to the alert; its confirm to the options screen.
  PopupPackageAlert* alert = info->alertPopup.Get();
  ASSERT_TRUE(Shown(alert));
  EXPECT_TRUE(info->CheckActiveUI());
  EXPECT_EQ(ShownText(alert->title.Get()), LanguageData::LoadStr("buy_list_save"));
  EXPECT_EQ(ShownText(alert->subText.Get()), LanguageData::LoadStr("warning_package_1"));
  Finger().Tap(alert->buttonConfirm->GetGameObject());
  Finger().Advance(0.1);
  EXPECT_FALSE(Shown(alert));
  EXPECT_TRUE(Shown(hud->OptionObj.Get()));
  // With the page, the result and the alert all closed, the package screen no longer counts as
  // active, even though the options screen is now open.
  EXPECT_FALSE(info->CheckActiveUI());
}

TEST_F(PackageInfoTest, TheNewCostumeAndSupportPagesOpenFromTheirBannersAndSell) {
  struct Case {
    PackagePage page;
    const char* title;
    const char* sub;
  };
  const Case cases[] = {
      {PackagePage::newChloth, "package_10", "package_10_exp_1"},
      {PackagePage::support, "package_11", "package_11_exp_1"},
  };
  for (const Case& c : cases) {
    // The enum value serves as both the page number looked up among the banners and the package
    // number looked up in the data, so the two must match for these pages.
    const int number = static_cast<int>(c.page);
    SCOPED_TRACE(number);
    UIPackageInfoDP* page = TapBannerOf(number);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->packageInfoType, c.page);
    const Package_Data package = *packages->GetPackageData(number);
    EXPECT_EQ(ShownText(page->title.Get()), LanguageData::LoadStr(c.title));
    EXPECT_EQ(ShownText(page->subText.Get()), LanguageData::LoadStr(c.sub));
    EXPECT_EQ(ShownText(page->buttonBuy1.Get()), Extensions::PriceString(package.price_discount));
    const std::vector<Package_list> lines = packages->GetPackageReward(package.package_box);
    ASSERT_FALSE(lines.empty());
    // Only the number of captions is compared here, so the test does not depend on the exact
    // rewards of these packages.
    EXPECT_EQ(ShownCaptions(page->DPs).size(), lines.size());

    // Both give gems among their rewards.
    const int gems = data->GetCurrentGem();
    Finger().Tap(page->buttonBuy1->GetGameObject());
    ASSERT_TRUE(store->Pay());
    Finger().Advance(0.1);
    EXPECT_FALSE(Shown(page));
    PopupPackageResult* result = info->resultPopup.Get();
    ASSERT_TRUE(Shown(result));
    EXPECT_EQ(ShownCaptions(result->ResultDPs).size(), lines.size());
    EXPECT_GT(data->GetCurrentGem(), gems);
    // Closes result, alert and shop in the order they lie on top of each other, because the next
    // round starts again from the HUD. The alert is left by its close button; its confirm would
    // open the options screen instead.
    Finger().Tap(result->buttonConfirm->GetGameObject());
    Finger().Tap(info->alertPopup->buttonClose->GetGameObject());
    Finger().Tap(hud->PackageShopObj->buttonClose->GetGameObject());
  }
}

TEST_F(PackageInfoTest, ACancelledOrFailedPurchaseGrantsNothingAndSaysSo) {
  ASSERT_FALSE(hud->directPackages.empty());
  // The HUD's first direct offer: the ad-free package, on page 1.
  Finger().Tap(hud->directPackages[0]->GetGameObject());
  UIPackageInfoDP* page = ShownPage();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->packageInfoType, PackagePage::removeAd);
  EXPECT_EQ(ShownText(page->texts[3].Get()), LanguageData::LoadStr("package_1_exp_3"));
  EXPECT_EQ(ShownText(page->texts[9].Get()), LanguageData::LoadStr("package_1_exp_9"));
  // The type-9 line's caption is its language key's text; a tap on it opens nothing.
  UIPackageRewardDP& cell = *page->DPs[0]->GetComponent<UIPackageRewardDP>();
  EXPECT_EQ(ShownText(cell.explain.Get()), LanguageData::LoadStr("package_reward_ad_skip"));
  Finger().Tap(cell.GetGameObject());
  EXPECT_FALSE(Shown(RewardInfo()));

  // One box serves both cases, so each round must end with it hidden. Otherwise the second round
  // could pass on the message of the first.
  CommonPopupBase* box = CommonPopupBase::CheckInstance();
  ASSERT_NE(box, nullptr);
  struct Case {
    const char* name;
    bool cancel;
    const char* key;
  };
  for (const Case& c :
       {Case{"cancel", true, "package_buy_cancel"}, Case{"fail", false, "package_buy_fail"}}) {
    SCOPED_TRACE(c.name);
    // A second tap while the store asks sells nothing twice.
    Finger().Tap(page->buttonBuy1->GetGameObject());
    // The first request is still open, so this tap must not add another: the store has one
    // waiting, not two.
    Finger().Tap(page->buttonBuy1->GetGameObject());
    ASSERT_EQ(store->Waiting(), 1u);
    ASSERT_TRUE(c.cancel ? store->Cancel() : store->Fail("card declined"));
    Finger().Advance(0.1);
    // Neither answer may leave anything behind: no ad-free flag, no record and no result popup.
    EXPECT_FALSE(data->GetAdSkip());
    EXPECT_EQ(Records(), 0u);
    EXPECT_FALSE(Shown(info->resultPopup.Get()));
    // The page stays for another try, and the box says what happened.
    EXPECT_TRUE(Shown(page));
    ASSERT_TRUE(box->IsShown());
    EXPECT_EQ(testing::BoxView{*box}.MainText(), LanguageData::LoadStr(c.key));
    Finger().Tap(box->buttonConfirm->GetGameObject());
    Finger().Advance(0.1);
    EXPECT_FALSE(box->IsShown());
  }
  // Closed by its button, nothing of it left shown.
  Finger().Tap(page->buttonClose->GetGameObject());
  EXPECT_FALSE(Shown(page));
  EXPECT_FALSE(info->CheckActiveUI());
}

TEST_F(PackageInfoTest, AStarterPageSellsTwoPackagesWhoseCellsFollowEachOther) {
  UIPackageInfoDP* page = TapBannerOf(3);
  ASSERT_NE(page, nullptr);
  const Package_Data first = *packages->GetPackageData(3);
  const Package_Data second = *packages->GetPackageData(4);
  // The page was opened as number 3, but its second button and the price beside it belong to
  // package 4.
  EXPECT_EQ(ShownText(page->buttonBuy2.Get()), Extensions::PriceString(second.price_discount));
  EXPECT_EQ(ShownText(page->texts[3].Get()), Extensions::PriceString(second.price));
  EXPECT_EQ(ShownText(page->texts[6].Get()), LanguageData::LoadStr("package_4_exp_3"));
  // Pass and gems of each: the second package's lines continue after the first's.
  const std::string pass = LanguageData::LoadStr("local_pre_pass");
  // Two lines from each package fill cells 0 to 3. If the second package started again at cell 0,
  // it would overwrite the first one's pass and 100 gems.
  EXPECT_EQ(ShownCaptions(page->DPs), (std::vector<std::string>{pass, "100", pass, "200"}));

  // The second half buys the second package.
  const int gems = data->GetCurrentGem();
  Finger().Tap(page->buttonBuy2->GetGameObject());
  ASSERT_TRUE(store->Pay());
  // Only the second package's 200 gems arrive, not 300 for both. No time is advanced after Pay, so
  // the grant happens while the store's answer is being handled.
  EXPECT_EQ(data->GetCurrentGem(), gems + 200);
  ASSERT_EQ(Records(), 1u);
  EXPECT_EQ(data->all_data.user->listPackageBuy->front()->packageNum, second.platform_share_num);
  (void)first;
}

TEST_F(PackageInfoTest, TheDailyPageCountsDownToTheNextUtcMidnight) {
  // From 18:52:30 to midnight there are 5 hours, 7 minutes and 30 seconds. The seconds are dropped
  // and the minutes padded to two digits, giving "5H 07M"; 60 seconds later 5:06:30 is left, shown
  // as "5H 06M".
  h.world->GetClock().SetUtcNow(
      engine::DateTime(2026, 3, 4, 18, 52, 30, engine::DateTimeKind::Utc));
  stage->OpenPackageInfo(static_cast<int>(PackagePage::daily));
  UIPackageInfoDP* page = Page(PackagePage::daily);
  ASSERT_TRUE(Shown(page));
  const std::string lead = LanguageData::LoadStr("remaining_time") + " : ";
  EXPECT_EQ(ShownText(page->texts[3].Get()), lead + "5H 07M");
  Finger().Advance(60);
  EXPECT_EQ(ShownText(page->texts[3].Get()), lead + "5H 06M");
  // The page is closed and opened again because the clock is about to be set by hand to a new
  // time.
  Finger().Tap(page->buttonClose->GetGameObject());

  // Under a minute left: only the lead, until midnight ends the count.
  h.world->GetClock().SetUtcNow(
      engine::DateTime(2026, 3, 4, 23, 59, 30, engine::DateTimeKind::Utc));
  stage->OpenPackageInfo(static_cast<int>(PackagePage::daily));
  EXPECT_EQ(ShownText(page->texts[3].Get()), lead);
  // 30 seconds were left, so 40 more end 10 seconds past midnight. The text must not jump to a new
  // count of almost 24 hours.
  Finger().Advance(40);
  EXPECT_EQ(ShownText(page->texts[3].Get()), lead);
}

TEST_F(PackageInfoTest, ACostumeCellOpensTheCostumeInfoAndABagCellItsDescription) {
  UIPackageInfoDP* page = TapBannerOf(7);
  ASSERT_NE(page, nullptr);
  const Package_Data package = *packages->GetPackageData(7);
  const std::vector<Package_list> lines = packages->GetPackageReward(package.package_box);
  ASSERT_EQ(lines[2].type, PackageDataManager::kRewardCostume);
  // The quantity of a costume line is text, not a plain number; RewardValue takes from it the row
  // used to find the costume.
  const int row = PackageDataManager::RewardValue(lines[2].quantity);
  const Costume_Data* costume = CostumeDataManager::getInstance()->GetCostumeDataByIdx(row);
  ASSERT_NE(costume, nullptr);

  // The costume cell: grade frame and badges, and a tap shows the costume's own info.
  UIPackageRewardDP& cell = *page->DPs[2]->GetComponent<UIPackageRewardDP>();
  // The frame sprite is chosen by grade, so a costume of grade 3 would use the path ending in
  // "back_grade_3".
  EXPECT_EQ(cell.bg->GetSprite()->path, "UI/costume/back_grade_" + std::to_string(costume->grade));
  EXPECT_TRUE(Shown(cell.equipType.Get()));
  Finger().Tap(cell.GetGameObject());
  PopupRewardInfo* panel = RewardInfo();
  ASSERT_TRUE(Shown(panel));
  // The panel has two halves, one for costumes and one for everything else, and only the matching
  // half may be shown. The bag cell below checks the opposite case.
  EXPECT_FALSE(Shown(panel->commonPanel));
  ASSERT_TRUE(Shown(panel->equipPanel));
  auto* popup = panel->equipPanel->GetComponent<PopupCostume>();
  ASSERT_NE(popup->costume, nullptr);
  EXPECT_EQ(popup->costume->costumeNum, costume->costume_num);
  // The popup gets a costume object with the package's costume number at level 1, whatever the
  // player owns.
  EXPECT_EQ(popup->costume->level, 1);
  testing::ExpectGradeAndAbilitiesReadable(*popup, *popup->costume);
  const std::string name =
      LanguageData::LoadStr(CostumeDataManager::getInstance()
                                ->GetCostumeInfo(costume->costume_num, costume->grade)
                                .costume_name);
  EXPECT_TRUE(Finger().Shows(name));
  // Its close button closes the whole panel; the page stays.
  Finger().Tap(popup->buttonClose->GetGameObject());
  // The inner popup's close button has to take the outer panel down with it; otherwise an empty
  // panel would stay over the page.
  EXPECT_FALSE(Shown(panel));
  EXPECT_FALSE(Shown(panel->equipPanel));
  EXPECT_TRUE(Shown(page));

  // The bag cell: the bag's picture, name and description.
  Finger().Tap(*page->DPs[1]);
  ASSERT_TRUE(Shown(panel));
  ASSERT_TRUE(Shown(panel->commonPanel));
  EXPECT_FALSE(Shown(panel->equipPanel));
  // The first field of the quantity text identifies the bag and completes both language keys, one
  // for the name and one for the description.
  const std::string bag = PackageDataManager::RewardFields(lines[1].quantity)[0];
  EXPECT_TRUE(Finger().Shows(LanguageData::LoadStr("shopping_bag_" + bag)));
  EXPECT_TRUE(Finger().Shows(LanguageData::LoadStr("shopping_bag_explain_info_" + bag)));
  Finger().Tap(panel->buttonClose->GetGameObject());
  EXPECT_FALSE(Shown(panel));

  // The gem cell: the gem picture and description.
  Finger().Tap(*page->DPs[0]);
  ASSERT_TRUE(Shown(panel->commonPanel));
  EXPECT_TRUE(Finger().Shows(LanguageData::LoadStr("gem_explain")));
}

TEST_F(PackageInfoTest, WhatCannotBeShownOrGrantedOpensAndGrantsNothing) {
  // A page no package row fills, and a page number no page carries.
  std::erase_if(packages->listPackageData, [](const Package_Data& row) {
    return row.page_os_share == static_cast<int>(PackagePage::support);
  });
  stage->OpenPackageInfo(static_cast<int>(PackagePage::support));
  stage->OpenPackageInfo(42);
  EXPECT_EQ(ShownPage(), nullptr);
  EXPECT_FALSE(info->CheckActiveUI());

  // A page whose package holds a broken line: paid, but nothing granted, the page stays,
  // the result does not open and the player is told.
  packages->listPackageReward.push_back({900, 7, PackageDataManager::kRewardCostume, "99999,1"});
  stage->OpenPackageInfo(static_cast<int>(PackagePage::overEpic));
  UIPackageInfoDP* page = ShownPage();
  ASSERT_NE(page, nullptr);
  const int gems = data->GetCurrentGem();
  Finger().Tap(page->buttonBuy1->GetGameObject());
  // Pay returning true only means that the store took the payment. Granting is a separate step
  // that is refused as a whole: no gems and no record.
  ASSERT_TRUE(store->Pay());
  EXPECT_EQ(data->GetCurrentGem(), gems);
  EXPECT_EQ(Records(), 0u);
  EXPECT_FALSE(Shown(info->resultPopup.Get()));
  EXPECT_TRUE(Shown(page));
  CommonPopupBase* box = CommonPopupBase::CheckInstance();
  ASSERT_TRUE(box->IsShown());
  EXPECT_EQ(testing::BoxView{*box}.MainText(), LanguageData::LoadStr("package_grant_fail"));
}

TEST_F(PackageInfoTest, TheBackKeyLeavesAnOpenPageAlone) {
  stage->OpenPackageInfo(static_cast<int>(PackagePage::profitM));
  ASSERT_TRUE(info->CheckActiveUI());
  Finger().Input().Back();
  Finger().Advance(0.1);
  // Checks that the back key does not bring up the message box while a package page is open.
  EXPECT_FALSE(CommonPopupBase::CheckInstance()->IsShown());
}

}  // namespace
}  // namespace game
