#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/SpecialRewardData.h"
#include "economy/AdManager.h"
#include "engine/FakeRewardedAds.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "scenarios/SampleStage.h"
#include "stage/StageManager.h"
#include "ui/ScreenHarness.h"
#include "ui/UIMain.h"
#include "ui/common/Palette.h"
#include "ui/common/UIMenuButton.h"
#include "ui/special/UISpecialReward.h"
#include "ui/stage/UIOpenClear.h"

namespace game {
namespace {

using testing::ShownText;

bool Up(const engine::Component* part) {
  return part != nullptr && part->GetGameObject().ActiveInHierarchy();
}

// A new player past the tutorial who opens location 1 stage 3, with ads that answer at once.
class SpecialRewardTest : public ::testing::Test, protected testing::SampleStage {
 protected:
  void SetUp() override {
    Start();
    engine::Services::SetAds(ads);
    AdManager::getInstance();
    MoveTo(1, 3, 20);
  }

  // Enters the stage as new and presses the opening card's open button.
  void OpenThirdStage() {
    stage = Enter(true);
    auto* card = h.world->FindObjectOfType<UIOpenClear>(true);
    ASSERT_TRUE(RunUntil([&] { return Up(card->button.Get()); }, 5));
    engine::UIDriver(*h.world).Tap(card->button->GetGameObject());
    offer = h.world->FindObjectOfType<UISpecialReward>(true);
    hud = stage->GetMainUI();
  }
  std::vector<std::shared_ptr<SpecialRewardData>> Records() const {
    std::vector<std::shared_ptr<SpecialRewardData>> out;
    for (const auto& r : *data->all_data.user->listAdData) {
      if (auto s = std::dynamic_pointer_cast<SpecialRewardData>(r)) out.push_back(s);
    }
    return out;
  }
  engine::DateTime Now() const { return h.world->GetClock().UtcNow(); }
  int SecondsLeft(const SpecialRewardData& record) const {
    return static_cast<int>((record.endTime - Now()).TotalSeconds());
  }
  std::string Left(int seconds) const {
    return Extensions::ToTimeString(engine::TimeSpan(seconds * engine::TimeSpan::TicksPerSecond));
  }
  int FlyingGems() const {
    int n = 0;
    for (const auto& held : hud->effectPool) {
      const auto* image = held->GetComponent<engine::Image>();
      if (held->ActiveSelf() && image->GetSprite()->path == ui::Palette::kGemSprite) ++n;
    }
    return n;
  }
  engine::UIDriver Driver() const { return engine::UIDriver(*h.world); }

  std::shared_ptr<engine::FakeRewardedAds> ads = std::make_shared<engine::FakeRewardedAds>();
  StageManager* stage = nullptr;
  UISpecialReward* offer = nullptr;
  UIMain* hud = nullptr;
};

TEST_F(SpecialRewardTest, TheThirdStagesOpeningOffersFortyGemsForTwoMinutesAndTheHudKeepsTheOffer) {
  OpenThirdStage();
  ASSERT_TRUE(Up(offer));
  EXPECT_TRUE(stage->Enabled());
  ASSERT_EQ(Records().size(), 1u);
  auto record = Records()[0];
  EXPECT_EQ(record->type, 2);
  EXPECT_EQ(record->quantitiy, "40");
  EXPECT_NEAR((record->endTime - Now()).TotalSeconds(), 120, 0.1);
  EXPECT_EQ(ShownText(offer->remainTime.Get()), Left(120));
  EXPECT_EQ(ShownText(offer->rewardN.Get()), "40");
  EXPECT_EQ(ShownText(offer->title.Get()), LanguageData::LoadStr("special_reward"));

  h.world->Advance(30);
  EXPECT_EQ(ShownText(offer->remainTime.Get()), Left(90));
  // Closing leaves the HUD's button, which reopens the same offer with its time left.
  Driver().Tap(offer->buttonClose->GetGameObject());
  EXPECT_FALSE(Up(offer));
  ASSERT_TRUE(Up(hud->specialReward.Get()));
  h.world->Advance(10);
  Driver().Tap(hud->specialReward->GetGameObject());
  ASSERT_TRUE(Up(offer));
  EXPECT_EQ(ShownText(offer->remainTime.Get()), Left(SecondsLeft(*record)));
  EXPECT_LT(SecondsLeft(*record), 80);
  EXPECT_GE(SecondsLeft(*record), 79);
  EXPECT_EQ(Records().size(), 1u);

  // The reward comes after the ad: 40 gems, ten gem icons to the HUD, the offer over.
  const int gems = data->GetCurrentGem();
  ads->showOutcome = engine::FakeRewardedAds::ShowOutcome::Hold;
  Driver().Tap(offer->buttonRecive->GetGameObject());
  EXPECT_EQ(ads->showCount, 1);
  // A second tap while the ad shows is refused.
  Driver().Tap(offer->buttonRecive->GetGameObject());
  EXPECT_EQ(ads->showCount, 1);
  ads->GrantHeld();
  h.world->Advance(0.5);
  EXPECT_EQ(data->GetCurrentGem(), gems + 40);
  EXPECT_EQ(h.analytics->Count("ad_process"), 1);
  EXPECT_EQ(FlyingGems(), UISpecialReward::kIcons);
  EXPECT_FALSE(Up(offer));
  EXPECT_FALSE(Up(hud->specialReward.Get()));
  // Marked paid: its end is the moment it paid, so neither countdown offers it again.
  EXPECT_LE((record->endTime - Now()).TotalSeconds(), 0);
  EXPECT_NEAR((record->endTime - Now()).TotalSeconds(), -0.3, 0.1);
}

struct TakeCase {
  const char* name;
  bool adSkip;
  bool adShows;
  int gems;       // gems paid by the receive button
  int adProcess;  // "ad_process" events
  bool stillShown;
};

class SpecialRewardTakeTest : public SpecialRewardTest,
                              public ::testing::WithParamInterface<TakeCase> {};

TEST_P(SpecialRewardTakeTest, TheReceiveButtonPaysByTheAdSkipOrTheAd) {
  const TakeCase& c = GetParam();
  data->all_data.user->adSkip = c.adSkip;
  if (!c.adShows) ads->showOutcome = engine::FakeRewardedAds::ShowOutcome::FailToShow;
  OpenThirdStage();
  ASSERT_TRUE(Up(offer));
  const int gems = data->GetCurrentGem();
  Driver().Tap(offer->buttonRecive->GetGameObject());
  h.world->Advance(0.5);
  EXPECT_EQ(data->GetCurrentGem(), gems + c.gems);
  EXPECT_EQ(h.analytics->Count("ad_process"), c.adProcess);
  EXPECT_EQ(Up(offer), c.stillShown);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpecialRewardTakeTest,
                         ::testing::Values(TakeCase{"ad_skip_at_once", true, true, 40, 0, false},
                                           TakeCase{"after_the_ad", false, true, 40, 1, false},
                                           TakeCase{"no_ad_shown_pays_nothing", false, false, 0, 0,
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpecialRewardTest, AnOfferPastItsEndHidesAndAnotherStageSceneKeepsARunningOne) {
  OpenThirdStage();
  ASSERT_TRUE(Up(offer));
  h.world->Advance(121);
  EXPECT_FALSE(Up(offer));

  // A scene showing it while a record still runs reuses that record.
  auto running = std::make_shared<SpecialRewardData>();
  running->type = 2;
  running->endTime = Now().AddSeconds(50);
  data->SetUserAdData(running, false);
  OpenThirdStage();
  ASSERT_TRUE(Up(offer));
  EXPECT_EQ(Records().size(), 2u);
  EXPECT_EQ(UISpecialReward::CurrentRecord(*data, Now()), running);
  EXPECT_EQ(ShownText(offer->remainTime.Get()), Left(SecondsLeft(*running)));
  // With every record over, the newest is the one read.
  h.world->Advance(51);
  EXPECT_FALSE(Up(offer));
  EXPECT_EQ(UISpecialReward::CurrentRecord(*data, Now()), running);
}

}  // namespace
}  // namespace game
