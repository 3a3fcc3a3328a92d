#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netlib/sync/Messages/BaseMessage.h"

namespace AppSync::Messages {

// New options of one asset (UpdateAssetOptionByClient, 102); a newer one replaces the
// pending one.
struct UpdateAssetOptionByClientMessage : BaseMessage {
  using BaseMessage::BaseMessage;
  int32_t Id = 0;
  std::optional<std::string> Options;
  std::optional<std::string> Desc;

  template <class V>
  void Fields(V& v) {
    BaseMessage::Fields(v);
    v("Id", Id);
    v("Options", Options);
    v("Desc", Desc);
  }
};

}  // namespace AppSync::Messages
