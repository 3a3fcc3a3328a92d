#include "server/SqliteStorage.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <unordered_map>
#include <utility>

#include "netlib/common/Utf8.h"
#include "server/StorageError.h"

namespace server {

namespace {

constexpr size_t kMaxIdleConnections = 64;

const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS nicknames(
  unique_id TEXT PRIMARY KEY NOT NULL,
  nick_name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS config_tables(
  name TEXT PRIMARY KEY NOT NULL,
  version INTEGER NOT NULL,
  size INTEGER NOT NULL,
  json TEXT NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS config_tables_version ON config_tables(version);
)sql";

int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// One SQLite handle with its prepared statements and the deadline of the request
// that holds it, which the busy and progress handlers read.
class SqliteStorage::Connection {
 public:
  Connection(const std::filesystem::path& path) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      sqlite3_close(db_);
      db_ = nullptr;
      throw StorageError("cannot open database " + path.string() + ": " + why);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, &Connection::OnBusy, this);
    sqlite3_progress_handler(db_, 1000, &Connection::OnProgress, this);
  }
  ~Connection() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* Db() const { return db_; }
  void SetDeadline(Deadline deadline) {
    deadline_ = deadline;
    timedOut_ = false;
  }

  void Exec(const char* sql) {
    char* error = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    std::string why = error ? error : "";
    sqlite3_free(error);
    if (rc != SQLITE_OK) Fail(rc, why);
  }

  // A reset statement from the cache, its bindings cleared.
  sqlite3_stmt* Prepare(const char* sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) {
      sqlite3_reset(it->second);
      sqlite3_clear_bindings(it->second);
      return it->second;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) Fail(rc, sqlite3_errmsg(db_));
    statements_.emplace(sql, stmt);
    return stmt;
  }

  void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    int rc =
        sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) Fail(rc, sqlite3_errmsg(db_));
  }
  void BindInt(sqlite3_stmt* stmt, int index, int64_t value) {
    int rc = sqlite3_bind_int64(stmt, index, value);
    if (rc != SQLITE_OK) Fail(rc, sqlite3_errmsg(db_));
  }

  // True for a row, false when done; throws on failure.
  bool Step(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) {
      sqlite3_reset(stmt);
      return false;
    }
    std::string why = sqlite3_errmsg(db_);
    sqlite3_reset(stmt);
    Fail(rc, why);
  }

  static std::string Text(sqlite3_stmt* stmt, int column) {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
             : std::string();
  }

  [[noreturn]] void Fail(int rc, const std::string& why) {
    int primary = rc & 0xFF;
    if (timedOut_ || primary == SQLITE_INTERRUPT) throw StorageTimeout();
    if (primary == SQLITE_BUSY && std::chrono::steady_clock::now() >= deadline_) {
      throw StorageTimeout();
    }
    throw StorageError("database error: " + why);
  }

 private:
  static int OnBusy(void* self, int attempt) {
    auto* c = static_cast<Connection*>(self);
    if (std::chrono::steady_clock::now() >= c->deadline_) {
      c->timedOut_ = true;
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(attempt + 1, 10)));
    return 1;
  }
  static int OnProgress(void* self) {
    auto* c = static_cast<Connection*>(self);
    if (std::chrono::steady_clock::now() >= c->deadline_) {
      c->timedOut_ = true;
      return 1;
    }
    return 0;
  }

  sqlite3* db_ = nullptr;
  Deadline deadline_ = NoDeadline();
  bool timedOut_ = false;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

// A borrowed connection, handed back to the pool when the lease ends.
class SqliteStorage::Lease {
 public:
  Lease(SqliteStorage& owner, std::unique_ptr<Connection> c) : owner_(owner), c_(std::move(c)) {}
  ~Lease() {
    if (c_) owner_.Return(std::move(c_));
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  Connection* operator->() const { return c_.get(); }

  // A connection left inside a failed transaction is not reused.
  void Discard() { c_.reset(); }

 private:
  SqliteStorage& owner_;
  std::unique_ptr<Connection> c_;
};

SqliteStorage::SqliteStorage(std::filesystem::path path) : path_(std::move(path)) {
  auto c = Open();
  c->SetDeadline(std::chrono::steady_clock::now() + std::chrono::seconds(30));
  c->Exec("PRAGMA journal_mode=WAL");
  c->Exec(kSchema);
  c->SetDeadline(NoDeadline());
  Return(std::move(c));
}

SqliteStorage::~SqliteStorage() = default;

std::unique_ptr<SqliteStorage::Connection> SqliteStorage::Open() const {
  auto c = std::make_unique<Connection>(path_);
  c->Exec("PRAGMA synchronous=NORMAL");
  c->Exec("PRAGMA foreign_keys=ON");
  return c;
}

SqliteStorage::Lease SqliteStorage::Borrow(Deadline deadline) {
  std::unique_ptr<Connection> c;
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      c = std::move(idle_.back());
      idle_.pop_back();
    }
  }
  if (!c) c = Open();
  c->SetDeadline(deadline);
  return Lease(*this, std::move(c));
}

void SqliteStorage::Return(std::unique_ptr<Connection> connection) {
  connection->SetDeadline(NoDeadline());
  std::lock_guard lock(mutex_);
  if (idle_.size() < kMaxIdleConnections) idle_.push_back(std::move(connection));
}

std::optional<std::string> SqliteStorage::FindNickName(std::string_view uniqueId,
                                                       Deadline deadline) {
  auto c = Borrow(deadline);
  auto* stmt = c->Prepare("SELECT nick_name FROM nicknames WHERE unique_id = ?1");
  c->BindText(stmt, 1, uniqueId);
  if (!c->Step(stmt)) return std::nullopt;
  std::string nick = Connection::Text(stmt, 0);
  sqlite3_reset(stmt);
  return nick;
}

bool SqliteStorage::IsNickNameUsed(std::string_view nickName, Deadline deadline) {
  auto c = Borrow(deadline);
  auto* stmt = c->Prepare("SELECT 1 FROM nicknames WHERE nick_name = ?1 COLLATE NOCASE");
  c->BindText(stmt, 1, nickName);
  bool used = c->Step(stmt);
  sqlite3_reset(stmt);
  return used;
}

bool SqliteStorage::ClaimNickName(std::string_view uniqueId, std::string_view nickName,
                                  Deadline deadline) {
  auto c = Borrow(deadline);
  auto* stmt = c->Prepare(
      "INSERT INTO nicknames(unique_id, nick_name, created_at) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(unique_id) DO UPDATE SET nick_name = excluded.nick_name");
  c->BindText(stmt, 1, uniqueId);
  c->BindText(stmt, 2, nickName);
  c->BindInt(stmt, 3, UnixNow());
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  if (rc == SQLITE_DONE) return true;
  if (rc == SQLITE_CONSTRAINT_UNIQUE) return false;
  c->Fail(rc, sqlite3_errmsg(c->Db()));
}

TableTop SqliteStorage::GetTableTop(Deadline deadline) {
  auto c = Borrow(deadline);
  auto* stmt = c->Prepare(
      "SELECT version, COUNT(*) FROM config_tables "
      "WHERE version = (SELECT MAX(version) FROM config_tables) GROUP BY version");
  TableTop top;
  if (c->Step(stmt)) {
    top.version = sqlite3_column_int64(stmt, 0);
    top.count = sqlite3_column_int(stmt, 1);
    sqlite3_reset(stmt);
  }
  return top;
}

std::vector<TableRecord> SqliteStorage::ListTables(Deadline deadline) {
  auto c = Borrow(deadline);
  auto* stmt = c->Prepare("SELECT name, version, size FROM config_tables ORDER BY name");
  std::vector<TableRecord> out;
  while (c->Step(stmt)) {
    out.push_back(TableRecord{Connection::Text(stmt, 0),
                              sqlite3_column_int64(stmt, 1),
                              sqlite3_column_int64(stmt, 2),
                              {}});
  }
  return out;
}

std::vector<TableRecord> SqliteStorage::GetTables(const std::vector<std::string>& names,
                                                  Deadline deadline) {
  auto c = Borrow(deadline);
  // One read transaction, so a batch never mixes versions of an import in between.
  c->Exec("BEGIN");
  std::vector<TableRecord> out;
  try {
    auto* stmt = c->Prepare("SELECT name, version, size, json FROM config_tables WHERE name = ?1");
    for (const auto& name : names) {
      sqlite3_reset(stmt);
      c->BindText(stmt, 1, name);
      if (c->Step(stmt)) {
        out.push_back(TableRecord{Connection::Text(stmt, 0), sqlite3_column_int64(stmt, 1),
                                  sqlite3_column_int64(stmt, 2), Connection::Text(stmt, 3)});
        sqlite3_reset(stmt);
      }
    }
    c->Exec("COMMIT");
  } catch (...) {
    if (!sqlite3_get_autocommit(c->Db()))
      sqlite3_exec(c->Db(), "ROLLBACK", nullptr, nullptr, nullptr);
    if (!sqlite3_get_autocommit(c->Db())) c.Discard();
    throw;
  }
  return out;
}

TableRecord SqliteStorage::PutTable(std::string_view name, std::string_view json) {
  auto c = Borrow(std::chrono::steady_clock::now() + std::chrono::seconds(30));
  c->Exec("BEGIN IMMEDIATE");
  TableRecord record{std::string(name), 0, Pallomir::Common::Utf8::Length(json), {}};
  try {
    auto* top = c->Prepare("SELECT COALESCE(MAX(version), 0) FROM config_tables");
    if (c->Step(top)) {
      record.version = sqlite3_column_int64(top, 0) + 1;
      sqlite3_reset(top);
    }
    auto* put = c->Prepare(
        "INSERT INTO config_tables(name, version, size, json, updated_at) "
        "VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(name) DO UPDATE SET "
        "version = excluded.version, size = excluded.size, json = excluded.json, "
        "updated_at = excluded.updated_at");
    c->BindText(put, 1, name);
    c->BindInt(put, 2, record.version);
    c->BindInt(put, 3, record.size);
    c->BindText(put, 4, json);
    c->BindInt(put, 5, UnixNow());
    c->Step(put);
    c->Exec("COMMIT");
  } catch (...) {
    if (!sqlite3_get_autocommit(c->Db()))
      sqlite3_exec(c->Db(), "ROLLBACK", nullptr, nullptr, nullptr);
    if (!sqlite3_get_autocommit(c->Db())) c.Discard();
    throw;
  }
  return record;
}

}  // namespace server
