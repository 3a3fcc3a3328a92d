#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ServicesScope.h"
#include "engine/Config.h"
#include "engine/FakeRewardedAds.h"
#include "engine/LocalRewardedAds.h"
#include "engine/Services.h"

namespace {

using engine::AdError;
using engine::FakeRewardedAds;
using engine::RewardedAd;

// Loads one ad and records its events and rewards in order.
struct Watched {
  std::shared_ptr<RewardedAd> ad;
  std::optional<AdError> loadError;
  std::vector<std::string> events;

  explicit Watched(engine::RewardedAds& ads) {
    ads.Load("unit", [this](std::shared_ptr<RewardedAd> loaded, std::optional<AdError> error) {
      ad = std::move(loaded);
      loadError = std::move(error);
    });
    if (!ad) return;
    ad->OnFullScreenContentOpened = [this] { events.push_back("opened"); };
    ad->OnImpressionRecorded = [this] { events.push_back("impression"); };
    ad->OnFullScreenContentClosed = [this] { events.push_back("closed"); };
    ad->OnFullScreenContentFailed = [this](const AdError&) { events.push_back("failed"); };
  }
  void Show() {
    ad->Show([this](const engine::AdReward&) { events.push_back("reward"); });
  }
  int Rewards() const {
    return static_cast<int>(std::count(events.begin(), events.end(), "reward"));
  }
};

TEST(FakeRewardedAds, GrantsOncePerShowAndAShownAdCannotBeShownAgain) {
  FakeRewardedAds ads;
  Watched w(ads);
  ASSERT_TRUE(w.ad);
  w.Show();
  EXPECT_EQ(w.events, (std::vector<std::string>{"opened", "impression", "reward", "closed"}));
  w.Show();
  EXPECT_EQ(w.Rewards(), 1);
  EXPECT_EQ(w.events.back(), "failed");

  ads.showOutcome = FakeRewardedAds::ShowOutcome::Hold;
  Watched held(ads);
  held.Show();
  EXPECT_EQ(held.Rewards(), 0);
  ads.GrantHeld();
  ads.GrantHeld();
  EXPECT_EQ(held.Rewards(), 1);
  EXPECT_EQ(ads.showCount, 2);
}

TEST(FakeRewardedAds, CanBeToldToFailOrWithhold) {
  FakeRewardedAds ads;
  ads.loadError = AdError{AdError::kNetworkError, "offline"};
  Watched failedLoad(ads);
  EXPECT_FALSE(failedLoad.ad);
  ASSERT_TRUE(failedLoad.loadError);
  EXPECT_EQ(failedLoad.loadError->code, AdError::kNetworkError);

  ads.loadError.reset();
  for (auto [outcome, expected] :
       {std::pair{FakeRewardedAds::ShowOutcome::FailToShow,
                  std::vector<std::string>{"opened", "impression", "failed"}},
        std::pair{FakeRewardedAds::ShowOutcome::CloseWithoutReward,
                  std::vector<std::string>{"opened", "impression", "closed"}}}) {
    ads.showOutcome = outcome;
    Watched w(ads);
    w.Show();
    EXPECT_EQ(w.events, expected);
  }

  ads.initializeAtOnce = false;
  bool initialized = false;
  ads.Initialize([&] { initialized = true; });
  EXPECT_FALSE(initialized);
  ads.FinishInitialize();
  EXPECT_TRUE(initialized);
}

TEST(LocalRewardedAds, PlaysForTheConfiguredSecondsOfFrameTimeThenGrantsOnce) {
  engine::testing::ServicesScope scope;
  engine::Config config;
  config.Override(engine::ConfigKeys::kAdLocalSeconds, "2");
  engine::Services::SetConfig(config);
  Watched w(engine::Services::GetAds());
  ASSERT_TRUE(w.ad);
  w.Show();
  for (int frame = 0; frame < 119; ++frame) engine::Services::OnFrame(1.0 / 60);
  EXPECT_EQ(w.Rewards(), 0);
  engine::Services::OnFrame(1.0 / 60);
  EXPECT_EQ(w.events, (std::vector<std::string>{"opened", "impression", "reward", "closed"}));
  for (int frame = 0; frame < 200; ++frame) engine::Services::OnFrame(1.0 / 60);
  EXPECT_EQ(w.Rewards(), 1);
}

TEST(LocalRewardedAds, ADestroyedAdGrantsNothing) {
  engine::LocalRewardedAds ads(1.0);
  Watched w(ads);
  w.Show();
  w.ad->Destroy();
  ads.Update(2.0);
  EXPECT_EQ(w.Rewards(), 0);
  EXPECT_FALSE(ads.IsPlaying());
}

}  // namespace
