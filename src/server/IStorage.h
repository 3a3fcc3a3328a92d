#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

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
};

}  // namespace server
