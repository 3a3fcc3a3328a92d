/*
 * Extends a reward message with an attendance ID and a list of days; Fields visits the
 * RewardMessage part before these two.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netlib/sync/Messages/RewardMessage.h"

namespace AppSync::Messages {

// An attendance reward (Attendance, 6).
struct AttendanceMessage : RewardMessage {
  using RewardMessage::RewardMessage;
  int32_t ID = 0;
  std::vector<int32_t> Days;

  template <class V>
  void Fields(V& v) {
    RewardMessage::Fields(v);
    v("ID", ID);
    v("Days", Days);
  }
};

}  // namespace AppSync::Messages
