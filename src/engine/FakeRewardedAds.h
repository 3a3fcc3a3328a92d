#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/RewardedAds.h"

namespace engine {

// Ads for tests. By default initialising and loading finish at once and a shown ad grants
// its reward and closes at once; each step can instead be held or made to fail.
class FakeRewardedAds : public RewardedAds {
 public:
  enum class ShowOutcome { Grant, CloseWithoutReward, FailToShow, Hold };

  void Initialize(std::function<void()> onComplete) override {
    ++initializeCount;
    if (initializeAtOnce) {
      if (onComplete) onComplete();
    } else {
      pendingInitialize_.push_back(std::move(onComplete));
    }
  }

  void Load(std::string_view adUnitId, LoadHandler onLoaded) override {
    loadedUnitIds.emplace_back(adUnitId);
    pendingLoads_.emplace_back(std::string(adUnitId), std::move(onLoaded));
    if (loadAtOnce) FinishLoads();
  }

  void FinishInitialize() {
    auto pending = std::move(pendingInitialize_);
    pendingInitialize_.clear();
    for (auto& done : pending) {
      if (done) done();
    }
  }

  // Answers every pending load: with `loadError` when set, else with a new ad.
  void FinishLoads() {
    auto pending = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (auto& [unit, handler] : pending) {
      if (!handler) continue;
      if (loadError) {
        handler(nullptr, loadError);
      } else {
        auto ad = std::make_shared<Ad>(this, alive_, unit);
        ads.push_back(ad);
        handler(ad, std::nullopt);
      }
    }
  }

  // The reward of a held show, then its close.
  void GrantHeld() {
    for (auto& ad : ads) {
      if (ad->GetState() == RewardedAd::State::Showing) {
        ad->GrantReward(reward);
        ad->Close();
      }
    }
  }

  bool initializeAtOnce = true;
  bool loadAtOnce = true;
  std::optional<AdError> loadError;
  ShowOutcome showOutcome = ShowOutcome::Grant;
  AdReward reward{"reward", 1};

  int initializeCount = 0;
  int showCount = 0;
  std::vector<std::string> loadedUnitIds;
  std::vector<std::shared_ptr<RewardedAd>> ads;

 private:
  class Ad : public RewardedAd {
   public:
    Ad(FakeRewardedAds* owner, std::weak_ptr<int> alive, std::string unit)
        : RewardedAd(std::move(unit)), owner_(owner), alive_(std::move(alive)) {}

   protected:
    void OnShown() override {
      // An ad outliving its service (a test swapped services) just stays on screen.
      if (alive_.expired()) return;
      ++owner_->showCount;
      switch (owner_->showOutcome) {
        case ShowOutcome::Grant:
          GrantReward(owner_->reward);
          Close();
          break;
        case ShowOutcome::CloseWithoutReward:
          Close();
          break;
        case ShowOutcome::FailToShow:
          FailToShow({AdError::kInternalError, "Fake show failure."});
          break;
        case ShowOutcome::Hold:
          break;
      }
    }

   private:
    FakeRewardedAds* owner_;
    std::weak_ptr<int> alive_;
  };

  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

  std::vector<std::function<void()>> pendingInitialize_;
  std::vector<std::pair<std::string, LoadHandler>> pendingLoads_;
};

}  // namespace engine
