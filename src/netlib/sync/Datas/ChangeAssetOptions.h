#pragma once

#include <optional>
#include <string>

#include "netlib/common/CustomJson.h"
#include "netlib/sync/Datas/AssetData.h"
#include "netlib/sync/Messages/SyncType.h"

namespace AppSync::Datas {

// An option change of an asset, as the shared rules announce it.
struct ChangeAssetOptions {
  AssetData Asset;
  AppSync::Messages::SyncType SyncType = AppSync::Messages::SyncType::None;
  std::optional<std::string> AfterOptions;

  template <class V>
  void Fields(V& v) {
    v("Asset", Asset);
    v("SyncType", SyncType);
    v("AfterOptions", AfterOptions);
  }
};

}  // namespace AppSync::Datas
