#pragma once

#include <cstdint>

#include "netlib/sync/Datas/BaseData.h"

namespace AppSync::Datas {

// A record with a signed 64-bit count; the count travels as a JSON integer and any
// other token fails to read.
struct CountData : BaseData<int32_t> {
  int64_t Count = 0;

  template <class V>
  void Fields(V& v) {
    BaseData::Fields(v);
    v("Count", Count);
  }
};

}  // namespace AppSync::Datas
