#pragma once

#include <string>

#include "netlib/common/BaseNotify.h"
#include "netlib/common/BaseRequest.h"
#include "netlib/common/CustomJson.h"

// The guest-to-account conversion, GuestToAuth.
namespace App {

struct GuestToAuthRequest : Pallomir::Common::BaseRequest {
  std::string AuthUniqueID;
  template <class V>
  void Fields(V& v) {
    v("U", AuthUniqueID);
  }
};

struct GuestToAuthNotify : Pallomir::Common::BaseNotify {};

}  // namespace App
