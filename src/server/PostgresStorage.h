#pragma once

#include <string>

#include "server/IStorage.h"
#include "server/PgConnection.h"
#include "server/StoragePool.h"

namespace server {

// The storage for deployments past one machine: one PostgreSQL database that any
// number of server processes share, each holding nothing between requests. Each
// request thread borrows a connection of its own from a small pool; every rule
// that must hold across processes (unique nicknames, rising table versions, one
// writer per account, each journal index taken once per account) is kept by the
// database itself. Only bound parameters ever reach SQL.
class PostgresStorage : public IStorage {
 public:
  // Connects (a libpq connection string or postgresql:// URI) and brings the tables
  // up to date. Throws StorageError on failure, never naming a password.
  explicit PostgresStorage(std::string conninfo);
  ~PostgresStorage() override;
  PostgresStorage(const PostgresStorage&) = delete;
  PostgresStorage& operator=(const PostgresStorage&) = delete;

  // "DBNAME on HOST:PORT", with no credentials.
  const std::string& Description() const { return description_; }

  std::optional<std::string> FindNickName(std::string_view uniqueId, Deadline deadline) override;
  bool IsNickNameUsed(std::string_view nickName, Deadline deadline) override;
  bool ClaimNickName(std::string_view uniqueId, std::string_view nickName,
                     Deadline deadline) override;

  TableTop GetTableTop(Deadline deadline) override;
  std::vector<TableRecord> ListTables(Deadline deadline) override;
  std::vector<TableRecord> GetTables(const std::vector<std::string>& names,
                                     Deadline deadline) override;
  TableRecord PutTable(std::string_view name, std::string_view json) override;

  // The account is held by its unique id for the transaction, whether or not it exists
  // yet, so two servers' requests of one account never interleave and a racing create
  // finds the account rather than failing.
  void WithAccount(std::string_view uniqueId, Deadline deadline,
                   const std::function<void(IAccountTransaction&)>& work) override;
  std::optional<SessionRecord> FindSession(std::string_view tokenHash, Deadline deadline) override;
  GiftRecord AddGift(std::string_view uniqueId, GiftRecord gift) override;
  int64_t AddChat(std::string_view channel, std::string_view uniqueId, std::string_view text,
                  Deadline deadline) override;
  std::vector<ChatRecord> ListChat(std::string_view channel, int64_t afterIndex, size_t limit,
                                   Deadline deadline) override;

 private:
  using Pool = StoragePool<PgConnection>;
  // Runs `work` on a borrowed connection. A pooled connection found dead before any
  // work was done on it (the database restarted while it was idle) is replaced once.
  template <class Work>
  auto With(Deadline deadline, Work&& work);
  // Runs `work` in one transaction, rolled back when it throws.
  template <class Work>
  auto InTransaction(Deadline deadline, Work&& work);

  std::string conninfo_;
  std::string description_;
  Pool pool_;
};

}  // namespace server
