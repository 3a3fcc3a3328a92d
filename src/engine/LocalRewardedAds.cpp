/*
 * Simulates rewarded ads with a countdown. Load hands out an ad at once; showing it adds it to a
 * playing list shared with the service, and Update counts it down, then rewards and closes it.
 * Without Update calls a shown ad never finishes.
 */
#include "engine/LocalRewardedAds.h"

#include <string>

#include "engine/Log.h"

namespace engine {

class LocalRewardedAds::Ad : public RewardedAd, public std::enable_shared_from_this<Ad> {
 public:
  Ad(std::weak_ptr<Shared> owner, std::string unit)
      : RewardedAd(std::move(unit)), owner_(std::move(owner)) {}

 protected:
  void OnShown() override {
    auto owner = owner_.lock();
    // The service is gone, so nothing would count this ad down.
    if (!owner) return;
    Log::Info("Local rewarded ad playing for {} s", owner->playSeconds);
    if (OnPaid) OnPaid(0, "USD");
    // The list holds a strong reference, keeping the ad alive while it plays.
    owner->playing.push_back({shared_from_this(), owner->playSeconds});
  }

 private:
  std::weak_ptr<Shared> owner_;
};

void LocalRewardedAds::Initialize(std::function<void()> onComplete) {
  if (onComplete) onComplete();
}

void LocalRewardedAds::Load(std::string_view adUnitId, LoadHandler onLoaded) {
  auto ad = std::make_shared<Ad>(shared_, std::string(adUnitId));
  if (onLoaded) onLoaded(ad, std::nullopt);
}

void LocalRewardedAds::Update(double unscaledSeconds) {
  // Taken out first: a reward handler may show or load the next ad.
  std::vector<std::shared_ptr<RewardedAd>> finished;
  auto& playing = shared_->playing;
  for (auto it = playing.begin(); it != playing.end();) {
    it->remaining -= unscaledSeconds;
    bool gone = it->ad->GetState() != RewardedAd::State::Showing;
    // An ad that stopped showing by other means is dropped without a reward. The tolerance absorbs
    // rounding left by summed frame times.
    if (gone || it->remaining <= 1e-9) {
      if (!gone) finished.push_back(it->ad);
      it = playing.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& ad : finished) {
    ad->GrantReward({"reward", 1});
    ad->Close();
  }
}

}  // namespace engine
