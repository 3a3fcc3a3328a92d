#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Singleton.h"

namespace engine {
class RewardedAd;
}  // namespace engine

namespace game {

// The rewarded advertisements of the game, for the whole run: it keeps one ad loaded and
// shows it for an offer, running the offer's reward when the ad pays out.
//
// One ad is pending at a time: an offer tapped again before its ad has closed is refused,
// so it pays once.
class AdManager : public Singleton<AdManager> {
 public:
  static constexpr std::string_view kAdUnitId = "rewarded";

  // Shows the loaded ad, whose reward then runs onReward (on the main thread). False, with
  // nothing run, while another ad is pending or when none is loaded; without one a new ad
  // starts loading and no reward follows.
  bool ShowAd(std::function<void()> onReward);
  // An ad shown and not yet closed.
  bool IsAdPending() const { return showing_; }

 protected:
  void Awake() override;

 private:
  void LoadAd();
  void AdEnded();

  std::shared_ptr<engine::RewardedAd> ad_;
  std::shared_ptr<engine::RewardedAd> retired_;
  std::vector<std::function<void()>> pendingRewards_;
  bool loading_ = false;
  bool showing_ = false;
};

}  // namespace game
