#pragma once

#include <cstdint>
#include <string>

#include "netlib/common/CustomJson.h"

namespace Pallomir::Common {

// The base of every reply body. A reply that leaves out "_E" succeeded, and one
// that leaves out "_M" keeps "Successed!".
struct BaseNotify {
  int32_t ErrorCode = 0;
  std::string ErrorMessage = "Successed!";

  virtual ~BaseNotify() = default;
  template <class V>
  void Fields(V& v) {
    v("_E", ErrorCode);
    v("_M", ErrorMessage);
  }
};

}  // namespace Pallomir::Common
