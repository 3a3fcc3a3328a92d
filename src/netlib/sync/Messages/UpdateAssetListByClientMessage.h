#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netlib/sync/Datas/ChangeAsset.h"
#include "netlib/sync/Messages/BaseMessage.h"

namespace AppSync::Messages {

// Several asset changes made at once (UpdateAssetListByClient, 100).
struct UpdateAssetListByClientMessage : BaseMessage {
  using BaseMessage::BaseMessage;
  std::optional<std::string> Desc;
  std::vector<Datas::ChangeAsset> Assets;

  template <class V>
  void Fields(V& v) {
    BaseMessage::Fields(v);
    v("Desc", Desc);
    v("Assets", Assets);
  }
};

}  // namespace AppSync::Messages
