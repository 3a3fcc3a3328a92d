#include "server/SqliteStorage.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "netlib/common/Utf8.h"
#include "server/StorageError.h"

namespace server {

namespace {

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

SqliteStorage::SqliteStorage(std::filesystem::path path) : db_(std::move(path), kSchema) {}

SqliteStorage::~SqliteStorage() = default;

std::optional<std::string> SqliteStorage::FindNickName(std::string_view uniqueId,
                                                       Deadline deadline) {
  auto c = db_.Borrow(deadline);
  auto* stmt = c->Prepare("SELECT nick_name FROM nicknames WHERE unique_id = ?1");
  c->BindText(stmt, 1, uniqueId);
  if (!c->Step(stmt)) return std::nullopt;
  std::string nick = SqliteConnection::Text(stmt, 0);
  sqlite3_reset(stmt);
  return nick;
}

bool SqliteStorage::IsNickNameUsed(std::string_view nickName, Deadline deadline) {
  auto c = db_.Borrow(deadline);
  auto* stmt = c->Prepare("SELECT 1 FROM nicknames WHERE nick_name = ?1 COLLATE NOCASE");
  c->BindText(stmt, 1, nickName);
  bool used = c->Step(stmt);
  sqlite3_reset(stmt);
  return used;
}

bool SqliteStorage::ClaimNickName(std::string_view uniqueId, std::string_view nickName,
                                  Deadline deadline) {
  auto c = db_.Borrow(deadline);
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
  auto c = db_.Borrow(deadline);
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
  auto c = db_.Borrow(deadline);
  auto* stmt = c->Prepare("SELECT name, version, size FROM config_tables ORDER BY name");
  std::vector<TableRecord> out;
  while (c->Step(stmt)) {
    out.push_back(TableRecord{SqliteConnection::Text(stmt, 0),
                              sqlite3_column_int64(stmt, 1),
                              sqlite3_column_int64(stmt, 2),
                              {}});
  }
  return out;
}

std::vector<TableRecord> SqliteStorage::GetTables(const std::vector<std::string>& names,
                                                  Deadline deadline) {
  auto c = db_.Borrow(deadline);
  // One read transaction, so a batch never mixes versions of an import in between.
  std::vector<TableRecord> out;
  db_.InTransaction(c, "BEGIN", [&] {
    auto* stmt = c->Prepare("SELECT name, version, size, json FROM config_tables WHERE name = ?1");
    for (const auto& name : names) {
      sqlite3_reset(stmt);
      c->BindText(stmt, 1, name);
      if (c->Step(stmt)) {
        out.push_back(TableRecord{SqliteConnection::Text(stmt, 0), sqlite3_column_int64(stmt, 1),
                                  sqlite3_column_int64(stmt, 2), SqliteConnection::Text(stmt, 3)});
        sqlite3_reset(stmt);
      }
    }
  });
  return out;
}

TableRecord SqliteStorage::PutTable(std::string_view name, std::string_view json) {
  auto c = db_.Borrow(std::chrono::steady_clock::now() + std::chrono::seconds(30));
  TableRecord record{std::string(name), 0, Pallomir::Common::Utf8::Length(json), {}};
  db_.InTransaction(c, "BEGIN IMMEDIATE", [&] {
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
  });
  return record;
}

}  // namespace server
