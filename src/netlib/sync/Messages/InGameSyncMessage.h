#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netlib/sync/Messages/BaseMessage.h"

namespace AppSync::Messages {

// The game's complete save text (InGameSync, 103); the journal keeps only the newest.
struct InGameSyncMessage : BaseMessage {
  using BaseMessage::BaseMessage;
  std::string Data = "{}";

  template <class V>
  void Fields(V& v) {
    BaseMessage::Fields(v);
    v("Data", Data);
  }
};

}  // namespace AppSync::Messages
