#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/AccountRecords.h"

namespace server {

class IAccountTransaction;

using Deadline = std::chrono::steady_clock::time_point;

inline Deadline NoDeadline() {
  return Deadline::max();
}

// One configuration table as the table commands hand it out. `size` is the length
// of `json` in characters (code points), which is what the client's batching sums.
struct TableRecord {
  std::string name;
  int64_t version = 0;
  int64_t size = 0;
  std::string json;
};

// One message of a chat channel: its index (from 1, rising within the channel) and the
// text as it was posted.
struct ChatRecord {
  int64_t index = 0;
  std::string text;
};

// The highest table version and how many tables carry it; 0 and 0 without tables.
struct TableTop {
  int64_t version = 0;
  int32_t count = 0;
};

// Everything the game server keeps. Calls may come from many request threads at
// once. Failures throw StorageError; running past `deadline` throws StorageTimeout.
class IStorage {
 public:
  virtual ~IStorage() = default;

  // The nickname stored for the account, if any.
  virtual std::optional<std::string> FindNickName(std::string_view uniqueId, Deadline deadline) = 0;
  // Whether any account holds the nickname, letters compared without case.
  virtual bool IsNickNameUsed(std::string_view nickName, Deadline deadline) = 0;
  // Gives the account the nickname; false (and nothing changed) when another
  // account holds it, letters compared without case.
  virtual bool ClaimNickName(std::string_view uniqueId, std::string_view nickName,
                             Deadline deadline) = 0;

  virtual TableTop GetTableTop(Deadline deadline) = 0;
  // Every table's name, version and size, by name; `json` left empty.
  virtual std::vector<TableRecord> ListTables(Deadline deadline) = 0;
  // The named tables with their rows, in the order asked; names not stored are
  // left out.
  virtual std::vector<TableRecord> GetTables(const std::vector<std::string>& names,
                                             Deadline deadline) = 0;
  // Stores (or replaces) a table under a version above every stored one, so a
  // client that compares only the top version and its count still sees the change.
  virtual TableRecord PutTable(std::string_view name, std::string_view json) = 0;

  // Runs `work` on the account of `uniqueId` inside one transaction: committed when it
  // returns, rolled back when it throws (the exception goes on to the caller).
  virtual void WithAccount(std::string_view uniqueId, Deadline deadline,
                           const std::function<void(IAccountTransaction&)>& work) = 0;
  // The session whose token hashes to `tokenHash`, if any (expired ones included).
  virtual std::optional<SessionRecord> FindSession(std::string_view tokenHash,
                                                   Deadline deadline) = 0;
  // Leaves a gift for an existing account and returns it with its id; throws
  // std::invalid_argument when there is no such account.
  virtual GiftRecord AddGift(std::string_view uniqueId, GiftRecord gift) = 0;

  // A channel keeps its newest messages up to this many.
  static constexpr int64_t kChatKept = 1000;
  // Stores a message of the account `uniqueId` under the channel's next index and returns
  // it. Posts to one channel take turns until they commit, so no message becomes visible
  // after one with a higher index: a reader that saw an index misses nothing below it.
  virtual int64_t AddChat(std::string_view channel, std::string_view uniqueId,
                          std::string_view text, Deadline deadline) = 0;
  // The newest `limit` messages of the channel above `afterIndex`, oldest first.
  virtual std::vector<ChatRecord> ListChat(std::string_view channel, int64_t afterIndex,
                                           size_t limit, Deadline deadline) = 0;
};

}  // namespace server
