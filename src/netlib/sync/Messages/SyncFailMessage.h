#pragma once

#include <optional>
#include <string>

#include "netlib/common/ErrorType.h"
#include "netlib/sync/Messages/SyncMessage.h"

namespace AppSync::Messages {

// A journal entry the server refused, with its reason.
struct SyncFailMessage : SyncMessage {
  AppSync::ErrorType ErrorType = AppSync::ErrorType::None;
  std::optional<std::string> ErrorMessage;

  template <class V>
  void Fields(V& v) {
    SyncMessage::Fields(v);
    v("ErrorType", ErrorType);
    v("ErrorMessage", ErrorMessage);
  }
};

}  // namespace AppSync::Messages
