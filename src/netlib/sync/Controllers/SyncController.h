#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "netlib/common/CallbackList.h"
#include "netlib/sync/Controllers/BaseListOnlyController.h"
#include "netlib/sync/Messages/SyncMessage.h"
#include "netlib/sync/Messages/SyncType.h"

namespace AppSync::Controllers {

// The change journal ("syncs"): entries under strictly increasing ids, at most
// 2 x syncMaxCount of them.
class SyncController : public BaseListOnlyController<Messages::SyncMessage, int64_t> {
 public:
  using Entry = std::shared_ptr<Messages::SyncMessage>;

  SyncController() : BaseListOnlyController("syncs") {}

  static constexpr int32_t syncMaxCount = 1024;

  Pallomir::Common::CallbackList<const Messages::SyncMessage&> OnAddSyncMessage;

  int64_t NextSyncIndex() const { return nextSyncIndex; }
  int64_t SendSyncIndex() const { return sendSyncIndex; }

  // Appends one entry under the next id. Past the limit the entry stays and a
  // LogicException (75, "Over Add Sync Count {n}") is thrown instead of the callback.
  void AddMessage(int32_t key, Messages::SyncType type, std::string json);
  void AddMessage(int32_t assetId, int32_t key, Messages::SyncType type, std::string json);

  // The newest entry about this id that has not been handed out for sending.
  bool TryGetLastMessage(int32_t id, Entry& outLastMessage);

  void RemoveByMessageType(Messages::SyncType type);
  void RemoveByMessageType(Messages::SyncType type,
                           const std::function<bool(const Messages::SyncMessage&)>& condition);

  // Drops entries up to lastSync and hands out the first takeCount of the rest; they
  // stay in the journal until confirmed.
  std::vector<Entry> GetMessages(int64_t lastSync, int32_t takeCount);

  // Drops the entries the server confirmed; later entries are numbered past them.
  void SyncCompleted(int64_t lastSync);

  // After loading: the next id follows both the confirmed index and every loaded id.
  void LoadCompleted(int64_t lastSync);

 private:
  void RemoveUpTo(int64_t lastSync);

  int64_t nextSyncIndex = 0;
  int64_t sendSyncIndex = 0;
};

}  // namespace AppSync::Controllers
