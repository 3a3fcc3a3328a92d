#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netlib/sync/Datas/ChangeAsset.h"
#include "netlib/sync/Messages/BaseMessage.h"

namespace AppSync::Messages {

// One asset change (UpdateAssetByClient, 101); repeated changes of one asset with the
// same description merge into the pending entry.
struct UpdateAssetByClientMessage : BaseMessage {
  using BaseMessage::BaseMessage;
  std::optional<std::string> Desc;
  Datas::ChangeAsset Asset;
  // How many updates were merged into this one.
  int32_t OverCount = 1;

  template <class V>
  void Fields(V& v) {
    BaseMessage::Fields(v);
    v("Desc", Desc);
    v("Asset", Asset);
    v("OverCount", OverCount);
  }
};

}  // namespace AppSync::Messages
