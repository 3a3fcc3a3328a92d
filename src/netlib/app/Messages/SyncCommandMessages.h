#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "netlib/app/Messages/GiftMessages.h"
#include "netlib/app/Version.h"
#include "netlib/common/BaseNotify.h"
#include "netlib/common/BaseRequest.h"
#include "netlib/common/CustomJson.h"
#include "netlib/sync/Datas/UserAllData.h"
#include "netlib/sync/Datas/UserData.h"
#include "netlib/sync/Messages/SyncFailMessage.h"
#include "netlib/sync/Messages/SyncFlagValue.h"
#include "netlib/sync/Messages/SyncMessage.h"

// The Sync command: the journal going up, the server's verdict coming down, and
// the login and check-up records they carry.
namespace App {

// Who is logging in and on what. A plain sync sends only OS and Version, so every
// member is null until set and left out while null. IdToken is the identity service's
// token for the account (its subject is the unique id); peers that do not know the
// member ignore it.
struct LoginData {
  std::optional<std::string> OS;
  std::optional<std::string> Version;
  std::optional<std::string> Device;
  std::optional<std::string> Region;
  std::optional<std::string> NickName;
  std::optional<std::string> IdToken;
  template <class V>
  void Fields(V& v) {
    v("OS", OS);
    v("Version", Version);
    v("Device", Device);
    v("Region", Region);
    v("NickName", NickName);
    v("IdToken", IdToken);
  }
};

// A server check-up window for one platform, with its text.
struct ct_checkups {
  std::optional<std::string> os;
  int32_t actived = 0;
  engine::DateTime start_date;  // zero: absent
  engine::DateTime end_date;    // zero: absent
  std::optional<std::string> content;
  std::optional<std::string> min_client_version;
  template <class V>
  void Fields(V& v) {
    v("os", os);
    v("actived", actived);
    v("start_date", start_date);
    v("end_date", end_date);
    v("content", content);
    v("min_client_version", min_client_version);
  }
};

struct CheckUpData {
  std::shared_ptr<ct_checkups> DBData;
  std::optional<App::Version> MinClientVersion;  // the lowest client the server accepts
  template <class V>
  void Fields(V& v) {
    v("DBData", DBData);
    v("MinClientVersion", MinClientVersion);
  }
};

struct SyncRequest : Pallomir::Common::BaseRequest {
  std::string UniqueId;
  int64_t UID = 0;  // 0 or less: the account does not exist on the server yet
  AppSync::Messages::SyncFlagValue SyncFlag;
  std::vector<AppSync::Messages::SyncMessage> Messages;  // unacknowledged, in journal order
  engine::DateTime LastSyncDateTime;                     // zero: absent
  LoginData Login;
  int64_t TableVersionTop = 0;
  int32_t TableVersionTopCount = 0;
  std::optional<std::string> InGameData;  // the protocol has it; this client never sets it
  engine::DateTime SyncTime;              // zero: absent
  template <class V>
  void Fields(V& v) {
    v("U", UniqueId);
    v("I", UID);
    v("SF", SyncFlag);
    v("SL", Messages);
    v("L", LastSyncDateTime);
    v("LD", Login);
    v("TVT", TableVersionTop);
    v("TVTC", TableVersionTopCount);
    v("INGAME", InGameData);
    v("STIME", SyncTime);
  }
};

struct SyncNotify : Pallomir::Common::BaseNotify {
  int64_t UID = 0;
  std::shared_ptr<AppSync::Datas::UserData> UserData;
  std::shared_ptr<AppSync::Messages::SyncFlagValue> SyncFlag;  // absent: no flags
  std::shared_ptr<AppSync::Datas::UserAllData> AllData;
  int64_t LastSyncIndex = 0;
  bool IsNextTablePatch = false;
  std::vector<AppSync::Messages::SyncFailMessage> SyncFailMessages;
  std::shared_ptr<CheckUpData> CheckUp;
  std::optional<std::string> AuthToken;
  std::vector<GiftData> Gifts;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("U", UID);
    v("UD", UserData);
    v("SF", SyncFlag);
    v("AD", AllData);
    v("LS", LastSyncIndex);
    v("INTP", IsNextTablePatch);
    v("SFMS", SyncFailMessages);
    v("CU", CheckUp);
    v("TK", AuthToken);
    v("GL", Gifts);
  }
};

}  // namespace App
