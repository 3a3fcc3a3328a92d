#pragma once

#include <optional>
#include <string>

#include "netlib/common/BaseNotify.h"
#include "netlib/common/BaseRequest.h"
#include "netlib/common/CustomJson.h"

// The plain check and login commands, Check and Login.
namespace App {

struct CheckRequest : Pallomir::Common::BaseRequest {
  std::string deviceid;
  template <class V>
  void Fields(V& v) {
    v("deviceid", deviceid);
  }
};

struct CheckNotfy : Pallomir::Common::BaseNotify {
  std::optional<std::string> token;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("token", token);
  }
};

struct LoginRequest : Pallomir::Common::BaseRequest {
  std::string deviceid;
  template <class V>
  void Fields(V& v) {
    v("deviceid", deviceid);
  }
};

struct LoginNotfy : Pallomir::Common::BaseNotify {
  std::optional<std::string> token;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("token", token);
  }
};

}  // namespace App
