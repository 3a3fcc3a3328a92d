/*
 * Extends a reward message with the coupon text, which DefaultJson writes as null when unset
 * instead of leaving it out.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netlib/sync/Messages/RewardMessage.h"

namespace AppSync::Messages {

// A redeemed coupon (CouponReward, 404).
struct CouponRewardMessage : RewardMessage {
  using RewardMessage::RewardMessage;
  std::optional<std::string> coupon;

  template <class V>
  void Fields(V& v) {
    RewardMessage::Fields(v);
    v("coupon", coupon);
  }
};

}  // namespace AppSync::Messages
