#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/RBusinessTrip.h"
#include "data/Toy_Data.h"
#include "economy/AdManager.h"
#include "engine/FakeRewardedAds.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/InputDriver.h"
#include "stage/StageManager.h"
#include "ui/ScreenHarness.h"
#include "ui/UIMain.h"
#include "ui/common/Palette.h"
#include "ui/common/UIBuild.h"
#include "ui/hud/UIMainBuilder.h"
#include "ui/package/UIShopBagLevelUp.h"
#include "ui/package/UIShoppingBagInfoDP.h"
#include "ui/special/UIBusinessTrip.h"
#include "ui/special/UIReview.h"
#include "ui/special/UISpecial.h"
#include "ui/special/UISpecialBase.h"
#include "ui/special/UISubscribe.h"
#include "ui/special/UI_offline.h"

namespace game {
namespace {

using testing::Shown;
using testing::ShownText;

// The host on the test canvas, a new player's data, a stage manager without a floor, the HUD
// the reward icons fly to, and ads that answer at once.
class SpecialPopupTest : public testing::ScreenTest {
 protected:
  SpecialPopupTest() {
    engine::Services::SetAds(ads);
    StartData();
    data->SetUserDollarData(CustomNumeric());
    host = BuildUISpecial(Root());
    stage = h.world->CreateGameObject("StageManager")->AddComponent<StageManager>();
    stage->effects = &ui::Node(Root(), "effects")->GetTransform();
    // Past the first steps, where the HUD shows its money counter.
    User().tutorialStep = 20;
    BuildUIMain(*h.world);
    // As the first scene does: the manager's first frame loads an ad.
    adManager = AdManager::getInstance();
    h.world->Tick();
  }

  static bool Up(const engine::GameObject* object) {
    return object != nullptr && object->ActiveInHierarchy();
  }
  User_Data& User() const { return *data->all_data.user; }
  std::string Money() { return data->GetUserDollarData()->ToString(); }
  engine::GameObject& Of(const engine::Component* part) const { return part->GetGameObject(); }
  // The stage's icons in flight, of gems or of money.
  int Icons(std::optional<bool> gems = std::nullopt) const {
    int n = 0;
    for (const auto& held : stage->effectPool) {
      const engine::GameObject* icon = held.Get();
      if (icon == nullptr || !icon->ActiveSelf()) continue;
      const auto* image = icon->GetComponent<engine::Image>();
      const bool gem = image != nullptr && image->GetSprite() != nullptr &&
                       image->GetSprite()->path == ui::Palette::kGemSprite;
      if (!gems || *gems == gem) ++n;
    }
    return n;
  }
  void OwnToy(Toy_Type type, float value) {
    auto toy = std::make_shared<Toy_Data>();
    toy->type = type;
    toy->level = 1;
    toy->value = value;
    User().listToyData->push_back(toy);
  }
  void OpenOffline(const char* amount, int seconds = 3600, int limit = 7200) {
    host->offlineUI->SetData(Extensions::ToNumeric(amount), seconds, limit);
    host->OpenUI(SpUIType::Offline, false);
  }

  std::shared_ptr<engine::FakeRewardedAds> ads = std::make_shared<engine::FakeRewardedAds>();
  UISpecial* host = nullptr;
  StageManager* stage = nullptr;
  AdManager* adManager = nullptr;
};

struct OfflinePayCase {
  const char* name;
  bool confirm;  // "receive double" rather than the close button
  bool adSkip;
  const char* money;
  int icons;
};

class OfflinePayTest : public SpecialPopupTest,
                       public ::testing::WithParamInterface<OfflinePayCase> {};

TEST_P(OfflinePayTest, ThePressedButtonPaysOnceAndClosesTheHost) {
  const OfflinePayCase& c = GetParam();
  User().adSkip = c.adSkip;
  OpenOffline("1.5a");
  engine::UIDriver ui = Driver();
  ui.Tap(Of(c.confirm ? host->offlineUI->buttonConfirm.Get() : host->offlineUI->buttonClose.Get()));
  h.world->Advance(1.0);  // an ad's reward runs a frame after the ad
  EXPECT_EQ(Money(), c.money);
  EXPECT_EQ(Icons(false), c.icons);
  EXPECT_FALSE(host->IsShown());
  EXPECT_FALSE(Shown(host->offlineUI.Get()));
  EXPECT_EQ(h.analytics->Count("offline"), 1);
  // The same earnings are never paid a second time.
  host->offlineUI->SetReward(true);
  EXPECT_EQ(Money(), c.money);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OfflinePayTest,
    ::testing::Values(OfflinePayCase{"double_with_the_ad_skip", true, true, "3a", 8},
                      OfflinePayCase{"double_after_an_ad", true, false, "3a", 8},
                      OfflinePayCase{"single_by_closing", false, false, "1.5a", 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpecialPopupTest, TheOfflinePopUpShowsTheCountedTimeTheEarningsAndTheOwnedToys) {
  OpenOffline("1.5a");
  UI_offline& offline = *host->offlineUI;
  EXPECT_FLOAT_EQ(offline.time->FillAmount(), 0.5f);
  EXPECT_EQ(ShownText(offline.time.Get()), Extensions::ToTimeString(3600));
  EXPECT_EQ(offline.price->GetText(), "1.5a");
  EXPECT_EQ(ShownText(offline.title.Get()), LanguageData::LoadStr("off_line_profit"));
  EXPECT_EQ(ShownText(offline.buttonConfirm.Get()), LanguageData::LoadStr("receive_double"));
  EXPECT_FALSE(Shown(offline.priceToy.Get()));
  EXPECT_FALSE(Shown(offline.timeToy.Get()));
  EXPECT_TRUE(Up(host->bgImg.Get()));
  EXPECT_FALSE(Up(host->bgBlur.Get()));
  EXPECT_EQ(h.analytics->events.back().itemName, "special_Offline");

  OwnToy(Toy_Type::Off_Price, 1.5f);
  OwnToy(Toy_Type::Off_Max_Time, 2.0f);
  OpenOffline("2a", 0, 14400);
  EXPECT_EQ(ShownText(offline.priceToy.Get()), "x1.5");
  EXPECT_EQ(ShownText(offline.timeToy.Get()), "x2");
  EXPECT_FLOAT_EQ(offline.time->FillAmount(), 0.0f);
}

TEST_F(SpecialPopupTest, ADoubleTapOnReceiveDoubleBeforeTheAdCoversTheScreenPaysOnce) {
  ads->showOutcome = engine::FakeRewardedAds::ShowOutcome::Hold;
  OpenOffline("1.5a");
  engine::GameObject& confirm = Of(host->offlineUI->buttonConfirm.Get());
  Driver().Tap(confirm);
  Driver().Tap(confirm);
  EXPECT_EQ(ads->showCount, 1);
  EXPECT_TRUE(adManager->IsAdPending());
  ads->GrantHeld();
  h.world->Advance(0.5);
  EXPECT_EQ(Money(), "3a");
  EXPECT_EQ(Icons(), UI_offline::kDoubleIcons);
  EXPECT_FALSE(adManager->IsAdPending());
}

TEST_F(SpecialPopupTest, AnAdClosedBeforeItsRewardLeavesThePopUpAndTheNextAdPaysOnlyItsOwnTap) {
  ads->showOutcome = engine::FakeRewardedAds::ShowOutcome::CloseWithoutReward;
  OpenOffline("1.5a");
  engine::UIDriver ui = Driver();
  ui.Tap(Of(host->offlineUI->buttonConfirm.Get()));
  h.world->Advance(0.5);
  EXPECT_EQ(Money(), "0");
  EXPECT_TRUE(Shown(host->offlineUI.Get()));

  // The next ad is loaded at once; its reward pays the tap that watched it, not the one
  // closed early as well.
  ads->showOutcome = engine::FakeRewardedAds::ShowOutcome::Grant;
  ui.Tap(Of(host->offlineUI->buttonConfirm.Get()));
  h.world->Advance(0.5);
  EXPECT_EQ(Money(), "3a");
  EXPECT_EQ(Icons(), UI_offline::kDoubleIcons);
}

TEST_F(SpecialPopupTest, AKindOutsideOneToEightShowsNothingAndABlurredKindShowsItsBackdrop) {
  for (int bad : {0, 9, -1}) {
    EXPECT_THROW(host->OpenUI(static_cast<SpUIType>(bad), true), std::out_of_range);
    EXPECT_FALSE(host->IsShown());
    EXPECT_FALSE(Up(host->bgBlur.Get()));
  }
  EXPECT_EQ(h.analytics->Count("open_popup"), 0);
  // A kind whose pop-up is not in the scene shows nothing, and leaves no backdrop.
  engine::Ref<engine::GameObject> box = host->rewardBox;
  host->rewardBox = nullptr;
  host->OpenUI(SpUIType::RewardBox, true);
  host->rewardBox = box;
  EXPECT_FALSE(host->IsShown());

  host->OpenUI(SpUIType::LastStage, true);
  EXPECT_TRUE(host->IsShown());
  EXPECT_TRUE(Up(host->bgBlur.Get()));
  EXPECT_FALSE(Up(host->bgImg.Get()));
  UISpecialBase& notice = *host->stageAlertUI;
  EXPECT_EQ(ShownText(notice.subText.Get()), LanguageData::LoadStr("coming_soon_ment_1"));
  EXPECT_EQ(ShownText(notice.buttonConfirm.Get()), LanguageData::LoadStr("coming_soon"));
  Driver().Tap(Of(notice.buttonConfirm.Get()));
  EXPECT_FALSE(host->IsShown());
  EXPECT_FALSE(Up(host->bgBlur.Get()));
}

TEST_F(SpecialPopupTest, TheBusinessTripGrantsTheDaysGemsOnceAndGoesOnToTheOfflineEarnings) {
  data->location = 2;
  data->stage = 3;
  User().lastActiveTime = h.world->GetClock().UtcNow() - engine::TimeSpan::FromHours(2);
  const int gems = data->GetCurrentGem();
  stage->CheckOfflineData();
  ASSERT_TRUE(Shown(host->businessTrip.Get()));
  EXPECT_TRUE(Up(host->bgBlur.Get()));
  EXPECT_FALSE(Shown(host->offlineUI.Get()));
  UIBusinessTrip& trip = *host->businessTrip;
  EXPECT_EQ(trip.price->GetText(), "12" + LanguageData::LoadStr("gem"));
  EXPECT_EQ(Sounds("businessTrip"), 1);

  Driver().Tap(Of(trip.buttonConfirm.Get()));
  EXPECT_EQ(data->GetCurrentGem(), gems + 12);
  EXPECT_EQ(Icons(true), UIBusinessTrip::kIcons);
  EXPECT_FALSE(Shown(host->businessTrip.Get()));
  EXPECT_TRUE(Shown(host->offlineUI.Get()));
  EXPECT_FALSE(Up(host->bgBlur.Get()));
  EXPECT_EQ(host->offlineUI->_minTime, 7200);

  // Taken for today: the next check goes straight to the offline earnings.
  host->CloseUI(&Of(host->offlineUI.Get()));
  stage->CheckOfflineData();
  EXPECT_FALSE(Shown(host->businessTrip.Get()));
  EXPECT_TRUE(Shown(host->offlineUI.Get()));
  EXPECT_EQ(data->GetCurrentGem(), gems + 12);
}

struct ReviewCase {
  const char* name;
  std::optional<int> star;  // the star tapped, 0 for the first; none tapped
  bool subBox;
  bool store;
  int grade;
};

class ReviewTest : public SpecialPopupTest, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(ReviewTest, TheStarsDecideTheAnswerAndARecordedGradeIsNotAskedAgain) {
  const ReviewCase& c = GetParam();
  stage->OpenReviewPopup();
  UIReview& review = *host->review;
  ASSERT_TRUE(Shown(&review));
  EXPECT_EQ(ShownText(review.subText.Get()), LanguageData::LoadStr("review_ment"));
  engine::UIDriver ui = Driver();
  if (c.star) ui.Tap(Of(review.stars[*c.star].Get()));
  for (int j = 0; j < UIReview::kStars; ++j) {
    const auto* lit =
        review.stars[j]->GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::Image>();
    EXPECT_EQ(lit->GetColor().a, c.star && j <= *c.star ? 1.0f : 0.0f) << "star " << j;
  }
  ui.Tap(Of(review.buttonConfirm.Get()));
  EXPECT_EQ(User().reviewGrade, c.grade);
  EXPECT_EQ(Up(review.subPopup.Get()), c.subBox);
  EXPECT_EQ(h.device->openedUrls.size(), c.store ? 1u : 0u);
  if (c.subBox) {
    EXPECT_EQ(ShownText(review.subPopup->GetComponentInChildren<engine::Text>()),
              LanguageData::LoadStr("review_3ment"));
    ui.Tap(Of(review.subPopup->GetComponentInChildren<UIMenuButton>()));
    EXPECT_FALSE(Up(review.subPopup.Get()));
  }
  EXPECT_FALSE(host->IsShown());

  // Asked again: an answered review closes at once and leaves no backdrop.
  stage->OpenReviewPopup();
  EXPECT_EQ(host->IsShown(), c.grade == 0);
  EXPECT_EQ(Up(host->bgBlur.Get()), c.grade == 0);
  EXPECT_EQ(Up(host->bgImg.Get()), c.grade == 0);
}

INSTANTIATE_TEST_SUITE_P(Stars, ReviewTest,
                         ::testing::Values(ReviewCase{"none", std::nullopt, true, false, 0},
                                           ReviewCase{"first", 0, true, false, 1},
                                           ReviewCase{"third", 2, true, false, 3},
                                           ReviewCase{"fourth", 3, false, true, 4},
                                           ReviewCase{"fifth", 4, false, true, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpecialPopupTest, TheSubscriptionGrantsItsGemsOnceAndThenOffersOnlyTheChannel) {
  const int gems = data->GetCurrentGem();
  host->OpenUI(SpUIType::Subscribe, true);
  UISubscribe& sub = *host->youTubeSub;
  EXPECT_TRUE(Shown(sub.buttonConfirm.Get()));
  EXPECT_FALSE(Shown(sub.buttonAlready.Get()));
  Driver().Tap(Of(sub.buttonConfirm.Get()));
  EXPECT_EQ(data->GetCurrentGem(), gems + 300);
  EXPECT_EQ(Icons(true), UISubscribe::kIcons);
  EXPECT_EQ(h.device->openedUrls.size(), 1u);
  EXPECT_FALSE(host->IsShown());

  // From the options screen after the reward: only "already", which grants nothing.
  stage->OpenYoutubePopup(false);
  EXPECT_FALSE(host->IsShown());
  stage->OpenYoutubePopup(true);
  ASSERT_TRUE(host->IsShown());
  EXPECT_FALSE(Shown(sub.buttonConfirm.Get()));
  EXPECT_TRUE(Shown(sub.buttonAlready.Get()));
  Driver().Tap(Of(sub.buttonAlready.Get()));
  EXPECT_EQ(data->GetCurrentGem(), gems + 300);
  EXPECT_EQ(h.device->openedUrls.size(), 2u);
  EXPECT_EQ(Icons(), UISubscribe::kIcons);
}

TEST_F(SpecialPopupTest, TheBagLevelUpShowsBothLevelsInTheHostAndClosesItOnConfirm) {
  stage->OpenShopBagLevelUp(2, 3);
  ASSERT_TRUE(host->IsShown());
  auto* levelUp = host->shopBagLevelUp->GetComponent<UIShopBagLevelUp>();
  ASSERT_NE(levelUp, nullptr);
  EXPECT_TRUE(Shown(levelUp));
  EXPECT_EQ(ShownText(levelUp->preDP->level.Get()), "Lv.2");
  EXPECT_EQ(ShownText(levelUp->nextDP->level.Get()), "Lv.3");
  // The odds of each level, its grade-1 share first.
  auto firstRate = [](const UIShoppingBagInfoDP& row) {
    return row.icons->GetComponentInChildren<engine::Text>()->GetText();
  };
  EXPECT_EQ(firstRate(*levelUp->preDP.Get()), "53%");
  EXPECT_EQ(firstRate(*levelUp->nextDP.Get()), "49%");
  Driver().Tap(Of(levelUp->buttonConfirm.Get()));
  EXPECT_FALSE(host->IsShown());
  EXPECT_FALSE(Shown(levelUp));
}

}  // namespace
}  // namespace game
