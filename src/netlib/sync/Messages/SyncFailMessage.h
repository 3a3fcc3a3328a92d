#pragma once

#include <cstdint>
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
    // As its number: a code from a newer server that this build does not name still
    // travels unchanged.
    auto code = static_cast<int32_t>(ErrorType);
    v("ErrorType", code);
    ErrorType = static_cast<AppSync::ErrorType>(code);
    v("ErrorMessage", ErrorMessage);
  }
};

}  // namespace AppSync::Messages
