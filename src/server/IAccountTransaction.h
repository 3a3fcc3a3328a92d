#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "server/AccountRecords.h"

namespace server {

// One account inside one storage transaction. Everything changed through it is kept only
// when the work it was handed to returns, all or nothing, and the account is held by this
// transaction alone meanwhile, so two requests of one account never interleave. The
// journal's apply-once rule lives here: an index is taken once per account, enforced by
// storage itself, not by the caller's memory.
class IAccountTransaction {
 public:
  virtual ~IAccountTransaction() = default;

  // The account as stored; empty when there is none yet.
  virtual std::optional<AccountRecord> Load() = 0;
  // Stores a new account and returns its server user number. A racing writer that
  // created the same unique id first makes it throw StorageError; the request fails and
  // the client's next Sync finds the account.
  virtual int64_t Create(const AccountRecord& account) = 0;
  // Writes the record and, of its data, only the members named.
  virtual void Update(const AccountRecord& account,
                      const std::vector<std::string>& changedData) = 0;

  // The journal entry taken under `index`, if any. Load or Create must come first.
  virtual std::optional<JournalRecord> FindEntry(int64_t index) = 0;
  // Takes an entry; false (and nothing stored) when its index is taken already.
  virtual bool TakeEntry(const JournalRecord& entry) = 0;

  // Gifts not received and not expired at `now`, oldest first.
  virtual std::vector<GiftRecord> WaitingGifts(engine::DateTime now) = 0;
  virtual std::optional<GiftRecord> FindGift(uint64_t giftId) = 0;
  virtual void MarkGiftReceived(uint64_t giftId) = 0;

  // A new session by the hash of its token; sessions of the account expired at `now` go,
  // and so do its oldest beyond `keep`.
  virtual void AddSession(std::string_view tokenHash, engine::DateTime now,
                          engine::DateTime expiryTime, size_t keep) = 0;
};

}  // namespace server
