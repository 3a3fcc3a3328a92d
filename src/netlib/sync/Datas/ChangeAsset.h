#pragma once

#include <cstdint>

#include "netlib/sync/Datas/ChangeValue.h"
#include "netlib/sync/Messages/SyncType.h"

namespace AppSync::Datas {

// One change of a counted record: which record and why.
struct ChangeAsset : ChangeValue {
  int32_t Id = 0;
  AppSync::Messages::SyncType SyncType = AppSync::Messages::SyncType::None;

  template <class V>
  void Fields(V& v) {
    ChangeValue::Fields(v);
    v("Id", Id);
    v("SyncType", SyncType);
  }
};

}  // namespace AppSync::Datas
