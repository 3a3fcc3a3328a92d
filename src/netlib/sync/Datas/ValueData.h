#pragma once

#include <optional>
#include <string>

#include "engine/DateTime.h"
#include "netlib/common/CustomJson.h"
#include "netlib/sync/Datas/BaseData.h"

namespace AppSync::Datas {

// One entry of the value store: a text value and an optional date.
struct ValueData : BaseData<std::string> {
  std::optional<std::string> value;
  std::optional<engine::DateTime> update_date;

  template <class V>
  void Fields(V& v) {
    BaseData::Fields(v);
    v("value", value);
    v("update_date", update_date);
  }
};

}  // namespace AppSync::Datas
