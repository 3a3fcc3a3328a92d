#pragma once

#include "engine/DateTime.h"
#include "netlib/common/BaseNotify.h"
#include "netlib/common/CustomJson.h"

// The server time, GetDateTime (its request is the bare base).
namespace App {

struct GetDateTimeNotify : Pallomir::Common::BaseNotify {
  engine::DateTime ServerDateTime;  // zero: absent
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("ServerDateTime", ServerDateTime);
  }
};

}  // namespace App
