#pragma once

#include <string>

#include "netlib/common/CustomJson.h"

namespace AppSync::Datas {

// One controller of the server's copy: its name and its serialised content.
struct UserAllDataMember {
  std::string Name;
  std::string Json;

  template <class V>
  void Fields(V& v) {
    v("Name", Name);
    v("Json", Json);
  }
};

}  // namespace AppSync::Datas
