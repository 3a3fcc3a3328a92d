#pragma once

#include <cstdint>
#include <string>

#include "netlib/common/CustomJson.h"
#include "netlib/sync/Datas/BaseData.h"
#include "netlib/sync/Messages/SyncType.h"

namespace AppSync::Messages {

// One journal entry: a message as JSON text under a growing id.
struct SyncMessage : Datas::BaseData<int64_t> {
  SyncType Type = SyncType::None;
  // The asset or option the entry is about; kept in memory only, so merging joins only
  // entries made since the client started.
  int32_t AssetId = 0;
  int32_t loginKey = 0;
  std::string Json;

  template <class V>
  void Fields(V& v) {
    BaseData::Fields(v);
    v("Type", Type);
    v("K", loginKey);
    v("Json", Json);
  }
};

}  // namespace AppSync::Messages
