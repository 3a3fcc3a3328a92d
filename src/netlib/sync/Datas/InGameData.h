#pragma once

#include <string>

#include "engine/DateTime.h"
#include "netlib/common/CustomJson.h"

namespace AppSync::Datas {

// The game's own save text as last handed over, and when it changed.
struct InGameData {
  std::string Data = "{}";
  engine::DateTime UpdateTime;

  template <class V>
  void Fields(V& v) {
    v("Data", Data);
    v("UpdateTime", UpdateTime);
  }
};

}  // namespace AppSync::Datas
