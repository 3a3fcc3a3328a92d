#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netlib/sync/Datas/ChangeAsset.h"
#include "netlib/sync/Messages/BaseMessage.h"

namespace AppSync::Messages {

// The period resets of assets, ads and shop counts (ResetCharge, 2).
struct ResetCharageMessage : BaseMessage {
  using BaseMessage::BaseMessage;
  std::vector<Datas::ChangeAsset> Assets;
  std::vector<Datas::ChangeAsset> Ads;
  std::vector<Datas::ChangeAsset> Shops;

  template <class V>
  void Fields(V& v) {
    BaseMessage::Fields(v);
    v("Assets", Assets);
    v("Ads", Ads);
    v("Shops", Shops);
  }
};

}  // namespace AppSync::Messages
