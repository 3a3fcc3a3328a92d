#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netlib/sync/Messages/RewardMessage.h"

namespace AppSync::Messages {

// A ranking season reward (RankingReward, 403).
struct RankingRewardMessage : RewardMessage {
  using RewardMessage::RewardMessage;
  int32_t RankingID = 0;
  int32_t SeasonIndex = 0;

  template <class V>
  void Fields(V& v) {
    RewardMessage::Fields(v);
    v("RankingID", RankingID);
    v("SeasonIndex", SeasonIndex);
  }
};

}  // namespace AppSync::Messages
