#pragma once

#include <cstdint>

#include "netlib/common/CustomJson.h"

namespace AppSync::Datas {

// One change of a count: the value before and the change; "After" is written for
// the reader's convenience and never read back.
struct ChangeValue {
  int64_t Before = 0;
  int64_t Update = 0;

  // Wraps instead of overflowing; counts themselves are kept in range by Update.
  int64_t After() const {
    return static_cast<int64_t>(static_cast<uint64_t>(Before) + static_cast<uint64_t>(Update));
  }

  template <class V>
  void Fields(V& v) {
    v("Before", Before);
    v("Update", Update);
    int64_t after = After();
    v("After", after, Pallomir::Common::JsonOption::WriteOnly);
  }
};

}  // namespace AppSync::Datas
