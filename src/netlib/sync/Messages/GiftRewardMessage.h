/*
 * Extends a reward message with the gift's id, an unsigned 64-bit number that is 0 until set or
 * read.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netlib/sync/Messages/RewardMessage.h"

namespace AppSync::Messages {

// A received gift (GiftReward, 402).
struct GiftRewardMessage : RewardMessage {
  using RewardMessage::RewardMessage;
  uint64_t GiftID = 0;

  template <class V>
  void Fields(V& v) {
    RewardMessage::Fields(v);
    v("GiftID", GiftID);
  }
};

}  // namespace AppSync::Messages
