#pragma once

#include "netlib/common/CustomJson.h"
#include "netlib/sync/Datas/IBaseData.h"

namespace AppSync::Datas {

// A record found by its id (32-bit, 64-bit or text keys).
template <class Key>
struct BaseData : IBaseData {
  using KeyType = Key;
  Key Id{};

  template <class V>
  void Fields(V& v) {
    v("Id", Id);
  }
};

}  // namespace AppSync::Datas
