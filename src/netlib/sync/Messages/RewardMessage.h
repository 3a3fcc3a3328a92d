#pragma once

#include <vector>

#include "netlib/sync/Datas/RewardAssetData.h"
#include "netlib/sync/Messages/BaseMessage.h"

namespace AppSync::Messages {

// A change that hands out rewards.
struct RewardMessage : BaseMessage {
  using BaseMessage::BaseMessage;
  std::vector<Datas::RewardAssetData> Rewards;

  template <class V>
  void Fields(V& v) {
    BaseMessage::Fields(v);
    v("Rewards", Rewards);
  }
};

}  // namespace AppSync::Messages
