#pragma once

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "server/IStorage.h"
#include "server/PgConnection.h"
#include "server/PostgresCluster.h"
#include "server/PostgresStorage.h"
#include "server/SqliteStorage.h"

namespace harness {

// One storage back end under test, over one database of its own: each Open() is
// another storage on that same database, as another server process would open it.
class StorageBackend {
 public:
  virtual ~StorageBackend() = default;
  virtual std::shared_ptr<server::IStorage> Open() = 0;
  // Another client holding the nickname table's write lock until the guard goes;
  // readers are not held up.
  virtual std::shared_ptr<void> HoldNickNameWriters() = 0;
  // The `--db` value a server process opens this database with.
  virtual std::string DbFlag() const = 0;
};

class SqliteBackend : public StorageBackend {
 public:
  explicit SqliteBackend(std::filesystem::path file) : file_(std::move(file)) {}
  std::shared_ptr<server::IStorage> Open() override {
    return std::make_shared<server::SqliteStorage>(file_);
  }
  std::shared_ptr<void> HoldNickNameWriters() override {
    sqlite3* db = nullptr;
    if (sqlite3_open(file_.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      throw std::runtime_error("cannot take the SQLite write lock");
    }
    return std::shared_ptr<void>(db, [](void* p) {
      auto* db = static_cast<sqlite3*>(p);
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(db);
    });
  }
  std::string DbFlag() const override { return file_.string(); }

 private:
  std::filesystem::path file_;
};

// A fresh database on the process's throw-away cluster.
class PostgresBackend : public StorageBackend {
 public:
  PostgresBackend() : uri_(PostgresCluster::Shared().CreateDatabase()) {}
  std::shared_ptr<server::IStorage> Open() override {
    return std::make_shared<server::PostgresStorage>(uri_);
  }
  std::shared_ptr<void> HoldNickNameWriters() override {
    auto c = Admin();
    c->Exec("BEGIN");
    c->Exec("LOCK TABLE nicknames IN EXCLUSIVE MODE");
    return c;
  }
  std::string DbFlag() const override { return uri_; }

  // A plain connection to the database, for a test to look at or change it.
  std::shared_ptr<server::PgConnection> Admin() const {
    return std::make_shared<server::PgConnection>(
        uri_, std::chrono::steady_clock::now() + std::chrono::seconds(30));
  }
  const std::string& Uri() const { return uri_; }

 private:
  std::string uri_;
};

// "sqlite" (a file in `dir`) or "postgresql".
inline std::unique_ptr<StorageBackend> MakeBackend(std::string_view name,
                                                   const std::filesystem::path& dir) {
  if (name == "postgresql") return std::make_unique<PostgresBackend>();
  return std::make_unique<SqliteBackend>(dir / "game.db");
}

}  // namespace harness
