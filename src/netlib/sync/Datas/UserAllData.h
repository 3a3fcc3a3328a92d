#pragma once

#include <memory>
#include <vector>

#include "netlib/common/CustomJson.h"
#include "netlib/sync/Datas/UserAllDataMember.h"
#include "netlib/sync/Datas/UserData.h"

namespace AppSync::Datas {

// The server's complete copy of a user, sent when the server's data wins.
struct UserAllData {
  std::shared_ptr<AppSync::Datas::UserData> UserData;  // may be absent
  std::vector<UserAllDataMember> Datas;

  template <class V>
  void Fields(V& v) {
    v("UserData", UserData);
    v("Datas", Datas);
  }
};

}  // namespace AppSync::Datas
