#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/DateTime.h"
#include "netlib/common/CustomJson.h"

namespace AppSync::Datas {

// The user record: who the player is on the server and how far the journal is
// confirmed. Texts the server has not sent yet stay null and are left out.
struct UserData {
  std::string UniqueId;
  int64_t UID = 0;
  std::optional<std::string> NickName;
  std::optional<std::string> Country;
  std::optional<std::string> ClientRegion;
  int64_t LastSyncIndex = 0;
  engine::DateTime LastSyncDateTime;
  int32_t LoginKey = 0;
  engine::DateTime CreateDate;

  UserData() = default;
  explicit UserData(engine::DateTime createDate) : CreateDate(createDate) {}

  template <class V>
  void Fields(V& v) {
    v("UniqueId", UniqueId);
    v("UID", UID);
    v("NickName", NickName);
    v("Country", Country);
    v("ClientRegion", ClientRegion);
    v("LastSyncIndex", LastSyncIndex);
    v("LastSyncDateTime", LastSyncDateTime);
    v("LoginKey", LoginKey);
    v("CreateDate", CreateDate);
  }
};

}  // namespace AppSync::Datas
