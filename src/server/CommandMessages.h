#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "netlib/common/BaseNotify.h"
#include "netlib/common/BaseRequest.h"
#include "netlib/common/CustomJson.h"

// The server's view of the records of the commands it answers, with the keys the
// client library uses.
namespace server::messages {

using Pallomir::Common::BaseNotify;
using Pallomir::Common::BaseRequest;

struct FindNickNameRequest : BaseRequest {
  std::string UniqueID;
  template <class V>
  void Fields(V& v) {
    v("UniqueID", UniqueID);
  }
};

struct FindNickNameNotify : BaseNotify {
  std::optional<std::string> NickName;  // left out when the account has none
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("NickName", NickName);
  }
};

struct CheckNickNameRequest : BaseRequest {
  std::string NickName;
  template <class V>
  void Fields(V& v) {
    v("NickName", NickName);
  }
};

struct CheckNickNameNotfy : BaseNotify {
  bool IsUsed = false;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("IsUsed", IsUsed);
  }
};

struct VersionTable {
  std::string name;
  int64_t version = 0;
  int64_t size = 0;
  std::optional<std::string> json_data;  // only in table downloads
  bool is_update = false;
  template <class V>
  void Fields(V& v) {
    v("N", name);
    v("V", version);
    v("S", size);
    v("D", json_data);
    v("U", is_update);
  }
};

struct TableVersionCheckSimpleNotify : BaseNotify {
  int64_t top_version = 0;
  int32_t count = 0;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("top_version", top_version);
    v("count", count);
  }
};

struct TableVersionCheckFullNotify : BaseNotify {
  std::vector<VersionTable> tables;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("tables", tables);
  }
};

struct TableVersionPatchRequest : BaseRequest {
  std::vector<std::string> table_names;
  template <class V>
  void Fields(V& v) {
    v("NS", table_names);
  }
};

struct TableVersionPatchNotify : BaseNotify {
  std::vector<VersionTable> tables;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("DS", tables);
  }
};

struct GetDateTimeNotify : BaseNotify {
  engine::DateTime ServerDateTime;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("ServerDateTime", ServerDateTime);
  }
};

}  // namespace server::messages
