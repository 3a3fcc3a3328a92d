#pragma once

#include <memory>
#include <vector>

#include "engine/RewardedAds.h"

namespace engine {

// The desktop's ads: every load succeeds at once, and a shown ad "plays" for a few seconds
// of real frame time, then grants its reward and closes.
class LocalRewardedAds : public RewardedAds {
 public:
  explicit LocalRewardedAds(double playSeconds = 3.0)
      : shared_(std::make_shared<Shared>(Shared{playSeconds, {}})) {}

  void Initialize(std::function<void()> onComplete) override;
  void Load(std::string_view adUnitId, LoadHandler onLoaded) override;
  void Update(double unscaledSeconds) override;

  double PlaySeconds() const { return shared_->playSeconds; }
  bool IsPlaying() const { return !shared_->playing.empty(); }

 private:
  class Ad;
  struct Playing {
    std::shared_ptr<RewardedAd> ad;
    double remaining;
  };
  // Held weakly by the ads, which may outlive the service.
  struct Shared {
    double playSeconds;
    std::vector<Playing> playing;
  };

  std::shared_ptr<Shared> shared_;
};

}  // namespace engine
