#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netlib/common/BaseNotify.h"
#include "netlib/common/BaseRequest.h"
#include "netlib/common/CustomJson.h"

// The configuration-table commands: TableVersionCheckSimple,
// TableVersionCheckFull, TableVersionPatch and TableVersionPatchCache.
namespace App {

// One table's version entry; json_data is carried only by the downloads.
struct VersionTable {
  std::string name;
  int64_t version = 0;
  int64_t size = 0;
  std::optional<std::string> json_data;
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

struct TableVersionCheckSimpleRequest : Pallomir::Common::BaseRequest {};

struct TableVersionCheckSimpleNotify : Pallomir::Common::BaseNotify {
  int64_t top_version = 0;
  int32_t count = 0;  // how many tables have top_version
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("top_version", top_version);
    v("count", count);
  }
};

struct TableVersionCheckFullNotify : Pallomir::Common::BaseNotify {
  std::vector<VersionTable> tables;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("tables", tables);
  }
};

// The request of TableVersionPatch and TableVersionPatchCache.
struct TableVersionPatchRequest : Pallomir::Common::BaseRequest {
  std::vector<std::string> table_names;
  template <class V>
  void Fields(V& v) {
    v("NS", table_names);
  }
};

// The reply of TableVersionPatch and TableVersionPatchCache.
struct TableVersionPatchNotify : Pallomir::Common::BaseNotify {
  std::vector<VersionTable> tables;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("DS", tables);
  }
};

}  // namespace App
