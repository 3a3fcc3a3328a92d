#pragma once

#include <optional>
#include <string>

#include "netlib/common/BaseNotify.h"
#include "netlib/common/BaseRequest.h"
#include "netlib/common/CustomJson.h"

// The nickname commands: FindNickName, CheckNickName, ChangeNickName.
namespace App {

struct FindNickNameRequest : Pallomir::Common::BaseRequest {
  std::string UniqueID;
  template <class V>
  void Fields(V& v) {
    v("UniqueID", UniqueID);
  }
};

struct FindNickNameNotify : Pallomir::Common::BaseNotify {
  std::optional<std::string> NickName;  // absent (or empty) when the account has none
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("NickName", NickName);
  }
};

struct CheckNickNameRequest : Pallomir::Common::BaseRequest {
  std::string NickName;
  template <class V>
  void Fields(V& v) {
    v("NickName", NickName);
  }
};

struct CheckNickNameNotfy : Pallomir::Common::BaseNotify {
  bool IsUsed = false;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("IsUsed", IsUsed);
  }
};

struct ChangeNickNameRequest : Pallomir::Common::BaseRequest {
  std::string NickName;
  template <class V>
  void Fields(V& v) {
    v("NickName", NickName);
  }
};

struct ChangeNickNameNotfy : Pallomir::Common::BaseNotify {
  std::optional<std::string> NickName;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("NickName", NickName);
  }
};

}  // namespace App
