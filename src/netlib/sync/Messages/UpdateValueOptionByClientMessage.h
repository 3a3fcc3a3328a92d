#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netlib/sync/Messages/BaseMessage.h"

namespace AppSync::Messages {

// A value change; it has no kind of its own and is not recorded by this client.
struct UpdateValueOptionByClientMessage : BaseMessage {
  using BaseMessage::BaseMessage;
  std::optional<std::string> Id;
  std::optional<std::string> Value;
  std::optional<std::string> Desc;

  template <class V>
  void Fields(V& v) {
    BaseMessage::Fields(v);
    v("Id", Id);
    v("Value", Value);
    v("Desc", Desc);
  }
};

}  // namespace AppSync::Messages
