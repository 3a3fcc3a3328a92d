#include "server/SqliteDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "server/StorageError.h"

namespace server {

namespace {
constexpr size_t kMaxIdleConnections = 64;
}  // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& path) {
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
  sqlite3_busy_handler(db_, &SqliteConnection::OnBusy, this);
  sqlite3_progress_handler(db_, 1000, &SqliteConnection::OnProgress, this);
}

SqliteConnection::~SqliteConnection() {
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

void SqliteConnection::Exec(const char* sql) {
  char* error = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
  std::string why = error ? error : "";
  sqlite3_free(error);
  if (rc != SQLITE_OK) Fail(rc, why);
}

sqlite3_stmt* SqliteConnection::Prepare(const char* sql) {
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

void SqliteConnection::BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  int rc =
      sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (rc != SQLITE_OK) Fail(rc, sqlite3_errmsg(db_));
}

void SqliteConnection::BindInt(sqlite3_stmt* stmt, int index, int64_t value) {
  int rc = sqlite3_bind_int64(stmt, index, value);
  if (rc != SQLITE_OK) Fail(rc, sqlite3_errmsg(db_));
}

bool SqliteConnection::Step(sqlite3_stmt* stmt) {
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

int SqliteConnection::StepCode(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc;
}

int SqliteConnection::Changes() const {
  return sqlite3_changes(db_);
}

std::string SqliteConnection::Text(sqlite3_stmt* stmt, int column) {
  auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
           : std::string();
}

int64_t SqliteConnection::Int(sqlite3_stmt* stmt, int column) {
  return sqlite3_column_int64(stmt, column);
}

void SqliteConnection::Fail(int rc, const std::string& why) {
  int primary = rc & 0xFF;
  if (timedOut_ || primary == SQLITE_INTERRUPT) throw StorageTimeout();
  if (primary == SQLITE_BUSY && std::chrono::steady_clock::now() >= deadline_) {
    throw StorageTimeout();
  }
  throw StorageError("database error: " + why);
}

int SqliteConnection::OnBusy(void* self, int attempt) {
  auto* c = static_cast<SqliteConnection*>(self);
  if (std::chrono::steady_clock::now() >= c->deadline_) {
    c->timedOut_ = true;
    return 0;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(std::min(attempt + 1, 10)));
  return 1;
}

bool SqliteConnection::Reusable() const {
  return sqlite3_get_autocommit(db_) != 0;
}

int SqliteConnection::OnProgress(void* self) {
  auto* c = static_cast<SqliteConnection*>(self);
  if (std::chrono::steady_clock::now() >= c->deadline_) {
    c->timedOut_ = true;
    return 1;
  }
  return 0;
}

SqliteDatabase::SqliteDatabase(std::filesystem::path path, const char* schema)
    : path_(std::move(path)), pool_([this](Deadline) { return Open(); }, kMaxIdleConnections) {
  auto c = Open();
  c->SetDeadline(std::chrono::steady_clock::now() + std::chrono::seconds(30));
  c->Exec("PRAGMA journal_mode=WAL");
  c->Exec(schema);
  pool_.Return(std::move(c));
}

SqliteDatabase::~SqliteDatabase() = default;

std::unique_ptr<SqliteConnection> SqliteDatabase::Open() const {
  auto c = std::make_unique<SqliteConnection>(path_);
  c->Exec("PRAGMA synchronous=NORMAL");
  c->Exec("PRAGMA foreign_keys=ON");
  return c;
}

SqliteDatabase::Lease SqliteDatabase::Borrow(Deadline deadline) {
  return pool_.Borrow(deadline);
}

// A connection the rollback could not bring out of its transaction is not pooled again.
void SqliteDatabase::RollBack(Lease& c) {
  if (!sqlite3_get_autocommit(c->Db()))
    sqlite3_exec(c->Db(), "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace server
