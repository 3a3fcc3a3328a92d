#include "server/SqliteStorage.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

#include "netlib/common/Utf8.h"
#include "server/IAccountTransaction.h"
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
CREATE TABLE IF NOT EXISTS accounts(
  uid INTEGER PRIMARY KEY AUTOINCREMENT,
  unique_id TEXT NOT NULL UNIQUE,
  country TEXT NOT NULL,
  client_region TEXT NOT NULL,
  last_sync_index INTEGER NOT NULL,
  last_sync_time INTEGER NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS account_data(
  uid INTEGER NOT NULL REFERENCES accounts(uid) ON DELETE CASCADE,
  name TEXT NOT NULL,
  json TEXT NOT NULL,
  PRIMARY KEY(uid, name)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS journal(
  uid INTEGER NOT NULL REFERENCES accounts(uid) ON DELETE CASCADE,
  idx INTEGER NOT NULL,
  fingerprint TEXT NOT NULL,
  error_code INTEGER NOT NULL,
  error_message TEXT NOT NULL,
  PRIMARY KEY(uid, idx)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS sessions(
  token_hash TEXT PRIMARY KEY NOT NULL,
  uid INTEGER NOT NULL REFERENCES accounts(uid) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_uid ON sessions(uid);
CREATE TABLE IF NOT EXISTS gifts(
  gift_id INTEGER PRIMARY KEY AUTOINCREMENT,
  uid INTEGER NOT NULL REFERENCES accounts(uid) ON DELETE CASCADE,
  reward_type INTEGER NOT NULL,
  reward_id INTEGER NOT NULL,
  reward_count INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  auto_recv INTEGER NOT NULL,
  options TEXT NOT NULL,
  received INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS gifts_uid ON gifts(uid, received);
CREATE TABLE IF NOT EXISTS chat(
  channel TEXT NOT NULL,
  idx INTEGER NOT NULL,
  unique_id TEXT NOT NULL,
  text TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  PRIMARY KEY(channel, idx)
) WITHOUT ROWID;
)sql";

// Times are kept as their ticks.
engine::DateTime TimeAt(sqlite3_stmt* stmt, int column) {
  return engine::DateTime(sqlite3_column_int64(stmt, column), engine::DateTimeKind::Utc);
}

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

namespace {

// One account inside a write transaction of one connection; SQLite lets one writer in at
// a time, which is what holds the account for the transaction.
class SqliteAccountTransaction : public IAccountTransaction {
 public:
  SqliteAccountTransaction(SqliteConnection& c, std::string_view uniqueId)
      : c_(c), uniqueId_(uniqueId) {}

  std::optional<AccountRecord> Load() override {
    auto* stmt = c_.Prepare(
        "SELECT uid, country, client_region, last_sync_index, last_sync_time, created_at "
        "FROM accounts WHERE unique_id = ?1");
    c_.BindText(stmt, 1, uniqueId_);
    if (!c_.Step(stmt)) return std::nullopt;
    AccountRecord account;
    account.uid = sqlite3_column_int64(stmt, 0);
    account.uniqueId = uniqueId_;
    account.country = SqliteConnection::Text(stmt, 1);
    account.clientRegion = SqliteConnection::Text(stmt, 2);
    account.lastSyncIndex = sqlite3_column_int64(stmt, 3);
    account.lastSyncTime = TimeAt(stmt, 4);
    account.createTime = TimeAt(stmt, 5);
    sqlite3_reset(stmt);
    uid_ = account.uid;

    auto* data = c_.Prepare("SELECT name, json FROM account_data WHERE uid = ?1");
    c_.BindInt(data, 1, uid_);
    while (c_.Step(data)) {
      account.data.emplace(SqliteConnection::Text(data, 0), SqliteConnection::Text(data, 1));
    }
    return account;
  }

  int64_t Create(const AccountRecord& account) override {
    auto* stmt = c_.Prepare(
        "INSERT INTO accounts(unique_id, country, client_region, last_sync_index, "
        "last_sync_time, created_at) VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    c_.BindText(stmt, 1, uniqueId_);
    BindRecord(stmt, account);
    c_.BindInt(stmt, 6, account.createTime.Ticks());
    c_.Step(stmt);
    uid_ = sqlite3_last_insert_rowid(c_.Db());
    for (const auto& [name, json] : account.data) PutData(name, json);
    return uid_;
  }

  void Update(const AccountRecord& account, const std::vector<std::string>& changedData) override {
    RequireAccount();
    auto* stmt = c_.Prepare(
        "UPDATE accounts SET country = ?2, client_region = ?3, last_sync_index = ?4, "
        "last_sync_time = ?5 WHERE uid = ?1");
    c_.BindInt(stmt, 1, uid_);
    BindRecord(stmt, account);
    c_.Step(stmt);
    for (const auto& name : changedData) {
      auto it = account.data.find(name);
      if (it != account.data.end()) PutData(name, it->second);
    }
  }

  std::optional<JournalRecord> FindEntry(int64_t index) override {
    RequireAccount();
    auto* stmt = c_.Prepare(
        "SELECT fingerprint, error_code, error_message FROM journal WHERE uid = ?1 AND idx = ?2");
    c_.BindInt(stmt, 1, uid_);
    c_.BindInt(stmt, 2, index);
    if (!c_.Step(stmt)) return std::nullopt;
    JournalRecord entry{index, SqliteConnection::Text(stmt, 0), sqlite3_column_int(stmt, 1),
                        SqliteConnection::Text(stmt, 2)};
    sqlite3_reset(stmt);
    return entry;
  }

  bool TakeEntry(const JournalRecord& entry) override {
    RequireAccount();
    auto* stmt = c_.Prepare(
        "INSERT INTO journal(uid, idx, fingerprint, error_code, error_message) "
        "VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(uid, idx) DO NOTHING");
    c_.BindInt(stmt, 1, uid_);
    c_.BindInt(stmt, 2, entry.index);
    c_.BindText(stmt, 3, entry.fingerprint);
    c_.BindInt(stmt, 4, entry.errorCode);
    c_.BindText(stmt, 5, entry.errorMessage);
    c_.Step(stmt);
    return c_.Changes() == 1;
  }

  std::vector<GiftRecord> WaitingGifts(engine::DateTime now) override {
    RequireAccount();
    auto* stmt = c_.Prepare(
        "SELECT gift_id, reward_type, reward_id, reward_count, created_at, expires_at, "
        "auto_recv, options, received FROM gifts WHERE uid = ?1 AND received = 0 AND "
        "(expires_at = 0 OR expires_at > ?2) ORDER BY gift_id");
    c_.BindInt(stmt, 1, uid_);
    c_.BindInt(stmt, 2, now.Ticks());
    std::vector<GiftRecord> out;
    while (c_.Step(stmt)) out.push_back(GiftAt(stmt));
    return out;
  }

  std::optional<GiftRecord> FindGift(uint64_t giftId) override {
    RequireAccount();
    auto* stmt = c_.Prepare(
        "SELECT gift_id, reward_type, reward_id, reward_count, created_at, expires_at, "
        "auto_recv, options, received FROM gifts WHERE uid = ?1 AND gift_id = ?2");
    c_.BindInt(stmt, 1, uid_);
    c_.BindInt(stmt, 2, static_cast<int64_t>(giftId));
    if (!c_.Step(stmt)) return std::nullopt;
    GiftRecord gift = GiftAt(stmt);
    sqlite3_reset(stmt);
    return gift;
  }

  void MarkGiftReceived(uint64_t giftId) override {
    RequireAccount();
    auto* stmt = c_.Prepare("UPDATE gifts SET received = 1 WHERE uid = ?1 AND gift_id = ?2");
    c_.BindInt(stmt, 1, uid_);
    c_.BindInt(stmt, 2, static_cast<int64_t>(giftId));
    c_.Step(stmt);
  }

  void AddSession(std::string_view tokenHash, engine::DateTime now, engine::DateTime expiryTime,
                  size_t keep) override {
    RequireAccount();
    auto* expired = c_.Prepare("DELETE FROM sessions WHERE uid = ?1 AND expires_at <= ?2");
    c_.BindInt(expired, 1, uid_);
    c_.BindInt(expired, 2, now.Ticks());
    c_.Step(expired);
    auto* add = c_.Prepare(
        "INSERT INTO sessions(token_hash, uid, expires_at, created_at) VALUES(?1, ?2, ?3, ?4)");
    c_.BindText(add, 1, tokenHash);
    c_.BindInt(add, 2, uid_);
    c_.BindInt(add, 3, expiryTime.Ticks());
    c_.BindInt(add, 4, now.Ticks());
    c_.Step(add);
    auto* oldest = c_.Prepare(
        "DELETE FROM sessions WHERE uid = ?1 AND token_hash NOT IN (SELECT token_hash FROM "
        "sessions WHERE uid = ?1 ORDER BY created_at DESC, rowid DESC LIMIT ?2)");
    c_.BindInt(oldest, 1, uid_);
    c_.BindInt(oldest, 2, static_cast<int64_t>(keep));
    c_.Step(oldest);
  }

 private:
  // The record's changing members, as ?2 to ?5 of both the insert and the update.
  void BindRecord(sqlite3_stmt* stmt, const AccountRecord& account) {
    c_.BindText(stmt, 2, account.country);
    c_.BindText(stmt, 3, account.clientRegion);
    c_.BindInt(stmt, 4, account.lastSyncIndex);
    c_.BindInt(stmt, 5, account.lastSyncTime.Ticks());
  }
  void RequireAccount() const {
    if (uid_ == 0) throw StorageError("account transaction used before its account was loaded");
  }
  void PutData(const std::string& name, const std::string& json) {
    auto* stmt = c_.Prepare(
        "INSERT INTO account_data(uid, name, json) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(uid, name) DO UPDATE SET json = excluded.json");
    c_.BindInt(stmt, 1, uid_);
    c_.BindText(stmt, 2, name);
    c_.BindText(stmt, 3, json);
    c_.Step(stmt);
  }
  static GiftRecord GiftAt(sqlite3_stmt* stmt) {
    GiftRecord gift;
    gift.giftId = static_cast<uint64_t>(sqlite3_column_int64(stmt, 0));
    gift.rewardType = sqlite3_column_int(stmt, 1);
    gift.rewardId = sqlite3_column_int(stmt, 2);
    gift.rewardCount = sqlite3_column_int(stmt, 3);
    gift.createTime = TimeAt(stmt, 4);
    gift.expiryTime = TimeAt(stmt, 5);
    gift.autoReceive = sqlite3_column_int(stmt, 6) != 0;
    gift.options = SqliteConnection::Text(stmt, 7);
    gift.received = sqlite3_column_int(stmt, 8) != 0;
    return gift;
  }

  SqliteConnection& c_;
  std::string uniqueId_;
  int64_t uid_ = 0;
};

}  // namespace

void SqliteStorage::WithAccount(std::string_view uniqueId, Deadline deadline,
                                const std::function<void(IAccountTransaction&)>& work) {
  auto c = db_.Borrow(deadline);
  // Taken as a writer from the start, so two requests of one account cannot both read
  // before either writes.
  db_.InTransaction(c, "BEGIN IMMEDIATE", [&] {
    SqliteAccountTransaction tx(*c.operator->(), uniqueId);
    work(tx);
  });
}

std::optional<SessionRecord> SqliteStorage::FindSession(std::string_view tokenHash,
                                                        Deadline deadline) {
  auto c = db_.Borrow(deadline);
  auto* stmt = c->Prepare(
      "SELECT a.unique_id, s.expires_at FROM sessions s JOIN accounts a ON a.uid = s.uid "
      "WHERE s.token_hash = ?1");
  c->BindText(stmt, 1, tokenHash);
  if (!c->Step(stmt)) return std::nullopt;
  SessionRecord session{SqliteConnection::Text(stmt, 0), TimeAt(stmt, 1)};
  sqlite3_reset(stmt);
  return session;
}

GiftRecord SqliteStorage::AddGift(std::string_view uniqueId, GiftRecord gift) {
  auto c = db_.Borrow(std::chrono::steady_clock::now() + std::chrono::seconds(30));
  db_.InTransaction(c, "BEGIN IMMEDIATE", [&] {
    auto* find = c->Prepare("SELECT uid FROM accounts WHERE unique_id = ?1");
    c->BindText(find, 1, uniqueId);
    if (!c->Step(find)) throw std::invalid_argument("no account " + std::string(uniqueId));
    const int64_t uid = sqlite3_column_int64(find, 0);
    sqlite3_reset(find);
    auto* add = c->Prepare(
        "INSERT INTO gifts(uid, reward_type, reward_id, reward_count, created_at, expires_at, "
        "auto_recv, options) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    c->BindInt(add, 1, uid);
    c->BindInt(add, 2, gift.rewardType);
    c->BindInt(add, 3, gift.rewardId);
    c->BindInt(add, 4, gift.rewardCount);
    c->BindInt(add, 5, gift.createTime.Ticks());
    c->BindInt(add, 6, gift.expiryTime.Ticks());
    c->BindInt(add, 7, gift.autoReceive ? 1 : 0);
    c->BindText(add, 8, gift.options);
    c->Step(add);
    gift.giftId = static_cast<uint64_t>(sqlite3_last_insert_rowid(c->Db()));
    gift.received = false;
  });
  return gift;
}

int64_t SqliteStorage::AddChat(std::string_view channel, std::string_view uniqueId,
                               std::string_view text, Deadline deadline) {
  auto c = db_.Borrow(deadline);
  // One writer at a time: the next index is read and taken in the same transaction.
  return db_.InTransaction(c, "BEGIN IMMEDIATE", [&] {
    auto* add = c->Prepare(
        "INSERT INTO chat(channel, idx, unique_id, text, created_at) "
        "SELECT ?1, COALESCE(MAX(idx), 0) + 1, ?2, ?3, ?4 FROM chat WHERE channel = ?1 "
        "RETURNING idx");
    c->BindText(add, 1, channel);
    c->BindText(add, 2, uniqueId);
    c->BindText(add, 3, text);
    c->BindInt(add, 4, UnixNow());
    if (!c->Step(add)) throw StorageError("chat message not stored");
    const int64_t index = SqliteConnection::Int(add, 0);
    sqlite3_reset(add);
    auto* prune = c->Prepare("DELETE FROM chat WHERE channel = ?1 AND idx <= ?2");
    c->BindText(prune, 1, channel);
    c->BindInt(prune, 2, index - kChatKept);
    c->StepCode(prune);
    return index;
  });
}

std::vector<ChatRecord> SqliteStorage::ListChat(std::string_view channel, int64_t afterIndex,
                                                size_t limit, Deadline deadline) {
  auto c = db_.Borrow(deadline);
  auto* stmt = c->Prepare(
      "SELECT idx, text FROM (SELECT idx, text FROM chat WHERE channel = ?1 AND idx > ?2 "
      "ORDER BY idx DESC LIMIT ?3) ORDER BY idx");
  c->BindText(stmt, 1, channel);
  c->BindInt(stmt, 2, afterIndex);
  c->BindInt(stmt, 3, static_cast<int64_t>(limit));
  std::vector<ChatRecord> out;
  while (c->Step(stmt)) {
    out.push_back({SqliteConnection::Int(stmt, 0), SqliteConnection::Text(stmt, 1)});
  }
  return out;
}

}  // namespace server
