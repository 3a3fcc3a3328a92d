#pragma once

#include <optional>
#include <string>
#include <vector>

#include "netlib/common/BaseNotify.h"
#include "netlib/common/BaseRequest.h"
#include "netlib/common/CustomJson.h"
#include "netlib/sync/Datas/RewardAssetData.h"

// Coupons, Coupon.
namespace App {

struct CouponRequest : Pallomir::Common::BaseRequest {
  std::string coupon;
  template <class V>
  void Fields(V& v) {
    v("coupon", coupon);
  }
};

struct CouponNotfy : Pallomir::Common::BaseNotify {
  std::optional<std::string> coupon;
  std::vector<AppSync::Datas::RewardAssetData> rewards;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("coupon", coupon);
    v("rewards", rewards);
  }
};

}  // namespace App
