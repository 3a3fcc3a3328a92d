#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/RewardedAd.h"

namespace engine {

// The rewarded-video advertising service. Its handlers and ad events run on the main
// thread, inside Initialize/Load/Show or from Update.
class RewardedAds {
 public:
  // Exactly one of the ad and the error is set, unless the service misbehaves.
  using LoadHandler = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;

  virtual ~RewardedAds() = default;
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual void Load(std::string_view adUnitId, LoadHandler onLoaded) = 0;
  // Once a frame, with the frame's real (unscaled) length.
  virtual void Update(double /*unscaledSeconds*/) {}
};

}  // namespace engine
