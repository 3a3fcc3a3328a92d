#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/IStorage.h"

struct sqlite3;

namespace server {

// The embedded default storage: one SQLite file in write-ahead-log mode, so
// readers on other request threads never wait for a writer. Each request thread
// borrows a connection of its own from a small pool. Only bound parameters ever
// reach SQL.
class SqliteStorage : public IStorage {
 public:
  // Opens (creating when missing) the database file and its schema. The parent
  // directory must exist. Throws StorageError naming the path on failure.
  explicit SqliteStorage(std::filesystem::path path);
  ~SqliteStorage() override;
  SqliteStorage(const SqliteStorage&) = delete;
  SqliteStorage& operator=(const SqliteStorage&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  std::optional<std::string> FindNickName(std::string_view uniqueId, Deadline deadline) override;
  bool IsNickNameUsed(std::string_view nickName, Deadline deadline) override;
  bool ClaimNickName(std::string_view uniqueId, std::string_view nickName,
                     Deadline deadline) override;

  TableTop GetTableTop(Deadline deadline) override;
  std::vector<TableRecord> ListTables(Deadline deadline) override;
  std::vector<TableRecord> GetTables(const std::vector<std::string>& names,
                                     Deadline deadline) override;
  TableRecord PutTable(std::string_view name, std::string_view json) override;

  class Connection;

 private:
  class Lease;
  std::unique_ptr<Connection> Open() const;
  Lease Borrow(Deadline deadline);
  void Return(std::unique_ptr<Connection> connection);

  std::filesystem::path path_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace server
