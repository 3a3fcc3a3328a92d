/*
 * Numbers, queues and hands out journal entries. LoadCompleted sets the next id after a load,
 * AddMessage takes ids from there, GetMessages marks how far sending has got, and SyncCompleted
 * drops what was confirmed. TryGetLastMessage looks only above that mark, which is kept in
 * sendSyncIndex.
 */
#include "netlib/sync/Controllers/SyncController.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "netlib/common/LogicException.h"

namespace AppSync::Controllers {

void SyncController::AddMessage(int32_t key, Messages::SyncType type, std::string json) {
  AddMessage(0, key, type, std::move(json));
}

void SyncController::AddMessage(int32_t assetId, int32_t key, Messages::SyncType type,
                                std::string json) {
  auto entry = std::make_shared<Messages::SyncMessage>();
  entry->Id = nextSyncIndex++;
  entry->loginKey = key;
  entry->Type = type;
  entry->Json = std::move(json);
  entry->AssetId = assetId;
  Add(entry);

  // The limit is 2 x 1024 = 2048, so the 2049th entry held is the first to throw, after it was
  // appended and its id used up.
  if (Count() > static_cast<size_t>(syncMaxCount) * 2) {
    throw LogicException(ErrorType::CLIENT_LOGIC_EXCEPTION,
                         fmt::format("Over Add Sync Count {0}", Count()));
  }
  OnAddSyncMessage.Invoke(*entry);
}

bool SyncController::TryGetLastMessage(int32_t id, Entry& outLastMessage) {
  // Scanning from the back makes the first match the newest; with sendSyncIndex 7, entry 7 is
  // skipped and entry 8 can match.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if ((*it)->Id > sendSyncIndex && (*it)->AssetId == id) {
      outLastMessage = *it;
      return true;
    }
  }
  outLastMessage.reset();
  return false;
}

void SyncController::RemoveByMessageType(Messages::SyncType type) {
  std::erase_if(list, [type](const Entry& e) { return e->Type == type; });
}

void SyncController::RemoveByMessageType(
    Messages::SyncType type, const std::function<bool(const Messages::SyncMessage&)>& condition) {
  std::erase_if(list, [&](const Entry& e) { return e->Type == type && condition(*e); });
}

void SyncController::RemoveUpTo(int64_t lastSync) {
  std::erase_if(list, [lastSync](const Entry& e) { return e->Id <= lastSync; });
}

std::vector<SyncController::Entry> SyncController::GetMessages(int64_t lastSync,
                                                               int32_t takeCount) {
  RemoveUpTo(lastSync);
  if (!list.empty()) {
    sendSyncIndex =
        (*std::max_element(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
          return a->Id < b->Id;
        }))->Id;
  }
  // A negative takeCount gives an empty result; cast directly to size_t it would become huge and
  // return the whole list.
  size_t take = takeCount < 0 ? 0 : std::min(list.size(), static_cast<size_t>(takeCount));
  return std::vector<Entry>(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(take));
}

void SyncController::SyncCompleted(int64_t lastSync) {
  RemoveUpTo(lastSync);
  // An id the server has confirmed is never handed out again.
  if (lastSync >= nextSyncIndex && lastSync < std::numeric_limits<int64_t>::max()) {
    // With nextSyncIndex 5 and lastSync 9, the next id becomes 10.
    nextSyncIndex = lastSync + 1;
  }
}

void SyncController::LoadCompleted(int64_t lastSync) {
  int64_t highest = lastSync;
  // Confirmed index 5 with loaded ids 6 and 8 gives 8 here, so the next new entry gets 9.
  for (const auto& e : list) highest = std::max(highest, e->Id);
  if (highest < std::numeric_limits<int64_t>::max()) nextSyncIndex = highest + 1;
}

}  // namespace AppSync::Controllers
