#pragma once

#include "engine/DateTime.h"
#include "netlib/common/CustomJson.h"
#include "netlib/sync/Datas/CountData.h"

namespace AppSync::Datas {

// Views of one ad: when it was last viewed and when it may be viewed again.
struct AdData : CountData {
  engine::DateTime ViewTime;
  engine::DateTime NextTime;

  template <class V>
  void Fields(V& v) {
    CountData::Fields(v);
    v("ViewTime", ViewTime);
    v("NextTime", NextTime);
  }
};

}  // namespace AppSync::Datas
