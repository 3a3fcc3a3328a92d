/*
 * Identifies a received gacha result by a signed 64-bit id; it derives from BaseMessage directly,
 * not from RewardMessage as the coupon message does.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netlib/sync/Messages/BaseMessage.h"

namespace AppSync::Messages {

// A received gacha result (GachaRecv, 405).
struct GachaRecvMessage : BaseMessage {
  using BaseMessage::BaseMessage;
  int64_t GachaUniqueId = 0;

  template <class V>
  void Fields(V& v) {
    BaseMessage::Fields(v);
    v("GachaUniqueId", GachaUniqueId);
  }
};

}  // namespace AppSync::Messages
