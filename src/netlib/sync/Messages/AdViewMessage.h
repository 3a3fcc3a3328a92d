/*
 * Carries one ad view with its rewards as a dated message; the inherited constructors set
 * MakeTime, and Fields presents the members to a visitor.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netlib/sync/Datas/RewardAssetData.h"
#include "netlib/sync/Messages/BaseMessage.h"

namespace AppSync::Messages {

// An ad view (AdView, 701); part of the protocol, not recorded here.
struct AdViewMessage : BaseMessage {
  using BaseMessage::BaseMessage;
  std::optional<std::string> Platform;
  int32_t Id = 0;
  bool IsCounting = false;
  int32_t CoolTimeSec = 0;
  std::vector<Datas::RewardAssetData> Rewards;

  template <class V>
  void Fields(V& v) {
    // The base goes first, so MakeTime comes before the ad's own keys in ordered output.
    BaseMessage::Fields(v);
    v("Platform", Platform);
    v("Id", Id);
    v("IsCounting", IsCounting);
    v("CoolTimeSec", CoolTimeSec);
    v("Rewards", Rewards);
  }
};

}  // namespace AppSync::Messages
