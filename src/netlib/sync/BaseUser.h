#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "netlib/common/CustomJson.h"
#include "netlib/sync/Controllers/AdController.h"
#include "netlib/sync/Controllers/AssetController.h"
#include "netlib/sync/Controllers/IBaseController.h"
#include "netlib/sync/Controllers/InGameController.h"
#include "netlib/sync/Controllers/ShopController.h"
#include "netlib/sync/Controllers/SyncController.h"
#include "netlib/sync/Controllers/ValueController.h"
#include "netlib/sync/Datas/UserAllData.h"
#include "netlib/sync/Datas/UserData.h"
#include "netlib/sync/Messages/SyncType.h"
#include "netlib/sync/Messages/UpdateAssetByClientMessage.h"
#include "netlib/sync/Messages/UpdateAssetOptionByClientMessage.h"
#include "netlib/sync/UtcClock.h"

namespace AppSync {

// The client's copy of one player's server-side data: six named controllers and the
// user record. Save, load, check-init and the server-data lookup all visit the
// controllers in one order: assets, ads, shops, values, ingames, syncs.
class BaseUser {
 public:
  // Persists or restores one controller; runs to completion before it returns, so the
  // controllers are handled strictly in order.
  using ControllerHook = std::function<void(Controllers::IBaseController&)>;

  // uniqueId names the local files and is kept whatever the server sends.
  BaseUser(std::string uniqueId, UtcClock clock);
  virtual ~BaseUser() = default;
  BaseUser(const BaseUser&) = delete;
  BaseUser& operator=(const BaseUser&) = delete;

  std::shared_ptr<Controllers::AssetController> Asset;
  std::shared_ptr<Controllers::AdController> Ad;
  std::shared_ptr<Controllers::ShopController> Shop;
  std::shared_ptr<Controllers::SyncController> Sync;
  std::shared_ptr<Controllers::ValueController> Value;
  std::shared_ptr<Controllers::InGameController> InGame;

  ControllerHook OnSave;
  ControllerHook OnLoad;

  // The controllers in list order (journal last).
  std::vector<Controllers::IBaseController*> Controllers() const;

  const std::string& UniqueId() const { return info.UniqueId; }
  int64_t UID() const { return info.UID; }
  std::string NickName() const { return info.NickName.value_or(""); }
  Datas::UserData& Info() { return info; }
  const Datas::UserData& Info() const { return info; }
  void SetInfo(Datas::UserData data) { info = std::move(data); }
  const UtcClock& Clock() const { return clock_; }

  void SetNickName(std::string country, std::string nickName);

  // Takes the server's complete data: the record (keeping the local unique id) and
  // every controller it names. A member that cannot be read undoes the whole call.
  void SetAllData(const Datas::UserAllData& allData);

  // Every controller through OnSave, in list order; OnSave must be set.
  void Save();
  // The record becomes data, every controller goes through OnLoad when it is set, and
  // the journal's next id is computed even when a hook fails.
  void Load(Datas::UserData data);

  virtual void CheckInit();

  // Records what the server confirmed (index and time), trims the journal up to it
  // and numbers new entries past it; true: the caller saves the user.
  bool SyncCompleted(int64_t lastSync);

  // The one way to record a change; repeated asset updates and option updates merge
  // into the entry still waiting to be sent.
  template <class M>
  void AddSyncMessage(Messages::SyncType type, const M& syncData) {
    static_assert(std::is_base_of_v<Messages::BaseMessage, M>, "not a sync message");
    if (info.LastSyncIndex >= 1) {
      if constexpr (std::is_same_v<M, Messages::UpdateAssetByClientMessage>) {
        AddAssetUpdate(type, syncData);
        return;
      } else if constexpr (std::is_same_v<M, Messages::UpdateAssetOptionByClientMessage>) {
        AddAssetOptionUpdate(type, syncData);
        return;
      }
    }
    Sync->AddMessage(info.LoginKey, type, Pallomir::Common::CustomJson::SerializeObject(syncData));
  }
  // A change without a message.
  void AddSyncMessage(Messages::SyncType type, std::nullptr_t);

  // Records the game's complete save text; the journal keeps only the newest.
  void AddGameSyncMessage(std::string json);

 protected:
  Datas::UserData info;

 private:
  void AddAssetUpdate(Messages::SyncType type, const Messages::UpdateAssetByClientMessage& data);
  void AddAssetOptionUpdate(Messages::SyncType type,
                            const Messages::UpdateAssetOptionByClientMessage& data);

  UtcClock clock_;
};

}  // namespace AppSync
