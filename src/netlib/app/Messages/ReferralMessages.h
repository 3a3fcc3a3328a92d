#pragma once

#include <cstdint>

#include "netlib/common/BaseNotify.h"
#include "netlib/common/BaseRequest.h"
#include "netlib/common/CustomJson.h"

// The referral commands, ReferralCheck and ReferralReward.
namespace App {

struct ReferralCheckRequest : Pallomir::Common::BaseRequest {
  int64_t ReferralUid = 0;
  template <class V>
  void Fields(V& v) {
    v("RI", ReferralUid);
  }
};

struct ReferralCheckNotify : Pallomir::Common::BaseNotify {
  int64_t ReferralUid = 0;
  bool IsUsed = false;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("RI", ReferralUid);
    v("U", IsUsed);
  }
};

struct ReferralRewardNotify : Pallomir::Common::BaseNotify {
  bool IsExist = false;
  int32_t ReferralCount = 0;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("E", IsExist);
    v("RC", ReferralCount);
  }
};

}  // namespace App
