#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "server/IStorage.h"
#include "server/SqliteDatabase.h"

namespace server {

// The embedded default storage: one SQLite database (see SqliteDatabase).
class SqliteStorage : public IStorage {
 public:
  // Opens (creating when missing) the database file and its schema. The parent
  // directory must exist. Throws StorageError naming the path on failure.
  explicit SqliteStorage(std::filesystem::path path);
  ~SqliteStorage() override;
  SqliteStorage(const SqliteStorage&) = delete;
  SqliteStorage& operator=(const SqliteStorage&) = delete;

  const std::filesystem::path& Path() const { return db_.Path(); }

  std::optional<std::string> FindNickName(std::string_view uniqueId, Deadline deadline) override;
  bool IsNickNameUsed(std::string_view nickName, Deadline deadline) override;
  bool ClaimNickName(std::string_view uniqueId, std::string_view nickName,
                     Deadline deadline) override;

  TableTop GetTableTop(Deadline deadline) override;
  std::vector<TableRecord> ListTables(Deadline deadline) override;
  std::vector<TableRecord> GetTables(const std::vector<std::string>& names,
                                     Deadline deadline) override;
  TableRecord PutTable(std::string_view name, std::string_view json) override;

  void WithAccount(std::string_view uniqueId, Deadline deadline,
                   const std::function<void(IAccountTransaction&)>& work) override;
  std::optional<SessionRecord> FindSession(std::string_view tokenHash, Deadline deadline) override;
  GiftRecord AddGift(std::string_view uniqueId, GiftRecord gift) override;
  int64_t AddChat(std::string_view channel, std::string_view uniqueId, std::string_view text,
                  Deadline deadline) override;
  std::vector<ChatRecord> ListChat(std::string_view channel, int64_t afterIndex, size_t limit,
                                   Deadline deadline) override;

 private:
  SqliteDatabase db_;
};

}  // namespace server
