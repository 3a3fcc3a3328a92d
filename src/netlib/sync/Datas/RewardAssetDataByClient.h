#pragma once

#include <cstdint>

#include "netlib/common/CustomJson.h"

namespace AppSync::Datas {

// An asset change the client computed itself.
struct RewardAssetDataByClient {
  int32_t assetId = 0;
  int64_t update = 0;

  template <class V>
  void Fields(V& v) {
    v("assetId", assetId);
    v("update", update);
  }
};

}  // namespace AppSync::Datas
