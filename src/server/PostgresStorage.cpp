#include "server/PostgresStorage.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "netlib/common/Utf8.h"
#include "server/IAccountTransaction.h"
#include "server/PostgresSchema.h"

namespace server {

namespace {

constexpr size_t kMaxIdleConnections = 64;

Deadline AdminDeadline() {
  return std::chrono::steady_clock::now() + std::chrono::seconds(30);
}

// Times are kept as their ticks.
engine::DateTime TimeAt(const PgResult& r, int row, int column) {
  return engine::DateTime(r.Int(row, column), engine::DateTimeKind::Utc);
}

constexpr const char* kGiftColumns =
    "gift_id, reward_type, reward_id, reward_count, created_at, expires_at, auto_recv, "
    "options, received";

GiftRecord GiftAt(const PgResult& r, int row) {
  GiftRecord gift;
  gift.giftId = static_cast<uint64_t>(r.Int(row, 0));
  gift.rewardType = static_cast<int32_t>(r.Int(row, 1));
  gift.rewardId = static_cast<int32_t>(r.Int(row, 2));
  gift.rewardCount = static_cast<int32_t>(r.Int(row, 3));
  gift.createTime = TimeAt(r, row, 4);
  gift.expiryTime = TimeAt(r, row, 5);
  gift.autoReceive = r.Text(row, 6) == "t";
  gift.options = r.Text(row, 7);
  gift.received = r.Text(row, 8) == "t";
  return gift;
}

// One account inside one transaction of one connection, the account's lock held.
class PgAccountTransaction : public IAccountTransaction {
 public:
  PgAccountTransaction(PgConnection& c, std::string_view uniqueId) : c_(c), uniqueId_(uniqueId) {}

  std::optional<AccountRecord> Load() override {
    auto r = c_.Run(
        "SELECT uid, country, client_region, last_sync_index, last_sync_time, created_at "
        "FROM accounts WHERE unique_id = $1",
        PgParams().Text(uniqueId_));
    if (r.Rows() == 0) return std::nullopt;
    AccountRecord account;
    account.uid = r.Int(0, 0);
    account.uniqueId = uniqueId_;
    account.country = r.Text(0, 1);
    account.clientRegion = r.Text(0, 2);
    account.lastSyncIndex = r.Int(0, 3);
    account.lastSyncTime = TimeAt(r, 0, 4);
    account.createTime = TimeAt(r, 0, 5);
    uid_ = account.uid;
    auto data = c_.Run("SELECT name, json FROM account_data WHERE uid = $1", PgParams().Int(uid_));
    for (int i = 0; i < data.Rows(); ++i) account.data.emplace(data.Text(i, 0), data.Text(i, 1));
    return account;
  }

  int64_t Create(const AccountRecord& account) override {
    uid_ = c_.Run(
                 "INSERT INTO accounts(unique_id, country, client_region, last_sync_index, "
                 "last_sync_time, created_at) VALUES($1, $2, $3, $4, $5, $6) RETURNING uid",
                 RecordParams(PgParams().Text(uniqueId_), account).Int(account.createTime.Ticks()))
               .Int(0, 0);
    for (const auto& [name, json] : account.data) PutData(name, json);
    return uid_;
  }

  void Update(const AccountRecord& account, const std::vector<std::string>& changedData) override {
    RequireAccount();
    c_.Run(
        "UPDATE accounts SET country = $2, client_region = $3, last_sync_index = $4, "
        "last_sync_time = $5 WHERE uid = $1",
        RecordParams(PgParams().Int(uid_), account));
    for (const auto& name : changedData) {
      auto it = account.data.find(name);
      if (it != account.data.end()) PutData(name, it->second);
    }
  }

  std::optional<JournalRecord> FindEntry(int64_t index) override {
    RequireAccount();
    auto r = c_.Run(
        "SELECT fingerprint, error_code, error_message FROM journal WHERE uid = $1 AND idx = $2",
        PgParams().Int(uid_).Int(index));
    if (r.Rows() == 0) return std::nullopt;
    return JournalRecord{index, r.Text(0, 0), static_cast<int32_t>(r.Int(0, 1)), r.Text(0, 2)};
  }

  bool TakeEntry(const JournalRecord& entry) override {
    RequireAccount();
    auto r = c_.Run(
        "INSERT INTO journal(uid, idx, fingerprint, error_code, error_message) "
        "VALUES($1, $2, $3, $4, $5) ON CONFLICT(uid, idx) DO NOTHING",
        PgParams()
            .Int(uid_)
            .Int(entry.index)
            .Text(entry.fingerprint)
            .Int(entry.errorCode)
            .Text(entry.errorMessage));
    return r.Affected() == 1;
  }

  std::vector<GiftRecord> WaitingGifts(engine::DateTime now) override {
    RequireAccount();
    static const std::string sql = std::string("SELECT ") + kGiftColumns +
                                   " FROM gifts WHERE uid = $1 AND NOT received AND "
                                   "(expires_at = 0 OR expires_at > $2) ORDER BY gift_id";
    auto r = c_.Run(sql.c_str(), PgParams().Int(uid_).Int(now.Ticks()));
    std::vector<GiftRecord> out;
    out.reserve(static_cast<size_t>(r.Rows()));
    for (int i = 0; i < r.Rows(); ++i) out.push_back(GiftAt(r, i));
    return out;
  }

  std::optional<GiftRecord> FindGift(uint64_t giftId) override {
    RequireAccount();
    static const std::string sql =
        std::string("SELECT ") + kGiftColumns + " FROM gifts WHERE uid = $1 AND gift_id = $2";
    auto r = c_.Run(sql.c_str(), PgParams().Int(uid_).Int(static_cast<int64_t>(giftId)));
    if (r.Rows() == 0) return std::nullopt;
    return GiftAt(r, 0);
  }

  void MarkGiftReceived(uint64_t giftId) override {
    RequireAccount();
    c_.Run("UPDATE gifts SET received = true WHERE uid = $1 AND gift_id = $2",
           PgParams().Int(uid_).Int(static_cast<int64_t>(giftId)));
  }

  void AddSession(std::string_view tokenHash, engine::DateTime now, engine::DateTime expiryTime,
                  size_t keep) override {
    RequireAccount();
    c_.Run("DELETE FROM sessions WHERE uid = $1 AND expires_at <= $2",
           PgParams().Int(uid_).Int(now.Ticks()));
    c_.Run("INSERT INTO sessions(token_hash, uid, expires_at, created_at) VALUES($1, $2, $3, $4)",
           PgParams().Text(tokenHash).Int(uid_).Int(expiryTime.Ticks()).Int(now.Ticks()));
    c_.Run(
        "DELETE FROM sessions WHERE uid = $1 AND token_hash NOT IN (SELECT token_hash FROM "
        "sessions WHERE uid = $1 ORDER BY created_at DESC, serial DESC LIMIT $2)",
        PgParams().Int(uid_).Int(static_cast<int64_t>(keep)));
  }

 private:
  // The record's changing members, as $2 to $5 of both the insert and the update.
  static PgParams& RecordParams(PgParams& params, const AccountRecord& account) {
    return params.Text(account.country)
        .Text(account.clientRegion)
        .Int(account.lastSyncIndex)
        .Int(account.lastSyncTime.Ticks());
  }
  void RequireAccount() const {
    if (uid_ == 0) throw StorageError("account transaction used before its account was loaded");
  }
  void PutData(const std::string& name, const std::string& json) {
    c_.Run(
        "INSERT INTO account_data(uid, name, json) VALUES($1, $2, $3) "
        "ON CONFLICT(uid, name) DO UPDATE SET json = excluded.json",
        PgParams().Int(uid_).Text(name).Text(json));
  }

  PgConnection& c_;
  std::string uniqueId_;
  int64_t uid_ = 0;
};

}  // namespace

PostgresStorage::PostgresStorage(std::string conninfo)
    : conninfo_(std::move(conninfo)),
      pool_([this](Deadline d) { return std::make_unique<PgConnection>(conninfo_, d); },
            kMaxIdleConnections) {
  auto c = std::make_unique<PgConnection>(conninfo_, AdminDeadline());
  description_ = c->Describe();
  PostgresSchema::Upgrade(*c);
  pool_.Return(std::move(c));
}

PostgresStorage::~PostgresStorage() = default;

template <class Work>
auto PostgresStorage::With(Deadline deadline, Work&& work) {
  auto c = pool_.Borrow(deadline);
  try {
    return work(*c);
  } catch (const StorageTimeout&) {
    throw;
  } catch (const StorageError&) {
    if (!c.Reused() || !c->Broken() || c->Answered()) throw;
  }
  c.Renew(deadline);
  return work(*c);
}

template <class Work>
auto PostgresStorage::InTransaction(Deadline deadline, Work&& work) {
  return With(deadline, [&](PgConnection& c) {
    // Each statement sees what committed before it, whatever the database's default:
    // a lock taken inside the transaction then guards fresh reads, not a snapshot from
    // before the wait.
    c.Exec("BEGIN ISOLATION LEVEL READ COMMITTED");
    try {
      if constexpr (std::is_void_v<decltype(work(c))>) {
        work(c);
        c.Exec("COMMIT");
      } else {
        auto result = work(c);
        c.Exec("COMMIT");
        return result;
      }
    } catch (...) {
      c.Rollback();
      throw;
    }
  });
}

std::optional<std::string> PostgresStorage::FindNickName(std::string_view uniqueId,
                                                         Deadline deadline) {
  return With(deadline, [&](PgConnection& c) -> std::optional<std::string> {
    auto r =
        c.Run("SELECT nick_name FROM nicknames WHERE unique_id = $1", PgParams().Text(uniqueId));
    if (r.Rows() == 0) return std::nullopt;
    return r.Text(0, 0);
  });
}

bool PostgresStorage::IsNickNameUsed(std::string_view nickName, Deadline deadline) {
  return With(deadline, [&](PgConnection& c) {
    // Folded as the key column is.
    auto r = c.Run(
        "SELECT 1 FROM nicknames WHERE nick_key = "
        "translate($1, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')",
        PgParams().Text(nickName));
    return r.Rows() > 0;
  });
}

bool PostgresStorage::ClaimNickName(std::string_view uniqueId, std::string_view nickName,
                                    Deadline deadline) {
  return With(deadline, [&](PgConnection& c) {
    try {
      c.Run(
          "INSERT INTO nicknames(unique_id, nick_name, created_at) "
          "VALUES($1, $2, extract(epoch FROM now())::bigint) "
          "ON CONFLICT(unique_id) DO UPDATE SET nick_name = excluded.nick_name",
          PgParams().Text(uniqueId).Text(nickName));
      return true;
    } catch (const PgError& e) {
      if (e.IsUniqueViolation()) return false;
      throw;
    }
  });
}

TableTop PostgresStorage::GetTableTop(Deadline deadline) {
  return With(deadline, [&](PgConnection& c) {
    auto r = c.Run(
        "SELECT version, COUNT(*) FROM config_tables "
        "WHERE version = (SELECT MAX(version) FROM config_tables) GROUP BY version");
    TableTop top;
    if (r.Rows() > 0) {
      top.version = r.Int(0, 0);
      top.count = static_cast<int32_t>(r.Int(0, 1));
    }
    return top;
  });
}

std::vector<TableRecord> PostgresStorage::ListTables(Deadline deadline) {
  return With(deadline, [&](PgConnection& c) {
    auto r = c.Run("SELECT name, version, size FROM config_tables ORDER BY name COLLATE \"C\"");
    std::vector<TableRecord> out;
    out.reserve(static_cast<size_t>(r.Rows()));
    for (int i = 0; i < r.Rows(); ++i) {
      out.push_back(TableRecord{r.Text(i, 0), r.Int(i, 1), r.Int(i, 2), {}});
    }
    return out;
  });
}

std::vector<TableRecord> PostgresStorage::GetTables(const std::vector<std::string>& names,
                                                    Deadline deadline) {
  // One statement, so one snapshot: a batch never mixes versions of an import in
  // between. The names travel as one JSON array value.
  std::string list =
      nlohmann::json(names).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return With(deadline, [&](PgConnection& c) {
    auto r = c.Run(
        "SELECT t.name, t.version, t.size, t.json "
        "FROM json_array_elements_text($1::json) WITH ORDINALITY AS asked(name, n) "
        "JOIN config_tables t ON t.name = asked.name ORDER BY asked.n",
        PgParams().Text(list));
    std::vector<TableRecord> out;
    out.reserve(static_cast<size_t>(r.Rows()));
    for (int i = 0; i < r.Rows(); ++i) {
      out.push_back(TableRecord{r.Text(i, 0), r.Int(i, 1), r.Int(i, 2), r.Text(i, 3)});
    }
    return out;
  });
}

TableRecord PostgresStorage::PutTable(std::string_view name, std::string_view json) {
  TableRecord record{std::string(name), 0, Pallomir::Common::Utf8::Length(json), {}};
  return InTransaction(AdminDeadline(), [&](PgConnection& c) {
    // Imports from several processes take their versions one after another; readers
    // are not held up.
    c.Exec("LOCK TABLE config_tables IN SHARE ROW EXCLUSIVE MODE");
    record.version = c.Run("SELECT COALESCE(MAX(version), 0) + 1 FROM config_tables").Int(0, 0);
    c.Run(
        "INSERT INTO config_tables(name, version, size, json, updated_at) "
        "VALUES($1, $2, $3, $4, extract(epoch FROM now())::bigint) "
        "ON CONFLICT(name) DO UPDATE SET version = excluded.version, size = excluded.size, "
        "json = excluded.json, updated_at = excluded.updated_at",
        PgParams().Text(name).Int(record.version).Int(record.size).Text(json));
    return record;
  });
}

void PostgresStorage::WithAccount(std::string_view uniqueId, Deadline deadline,
                                  const std::function<void(IAccountTransaction&)>& work) {
  InTransaction(deadline, [&](PgConnection& c) {
    // Any fixed class number serves, as long as every server takes the same one; two ids
    // of one hash only wait for each other.
    c.Run("SELECT pg_advisory_xact_lock(1330795891, hashtext($1))", PgParams().Text(uniqueId));
    PgAccountTransaction tx(c, uniqueId);
    work(tx);
  });
}

std::optional<SessionRecord> PostgresStorage::FindSession(std::string_view tokenHash,
                                                          Deadline deadline) {
  return With(deadline, [&](PgConnection& c) -> std::optional<SessionRecord> {
    auto r = c.Run(
        "SELECT a.unique_id, s.expires_at FROM sessions s JOIN accounts a ON a.uid = s.uid "
        "WHERE s.token_hash = $1",
        PgParams().Text(tokenHash));
    if (r.Rows() == 0) return std::nullopt;
    return SessionRecord{r.Text(0, 0), TimeAt(r, 0, 1)};
  });
}

GiftRecord PostgresStorage::AddGift(std::string_view uniqueId, GiftRecord gift) {
  return With(AdminDeadline(), [&](PgConnection& c) {
    // One statement: the account is found and the gift stored against it together.
    auto r = c.Run(
        "INSERT INTO gifts(uid, reward_type, reward_id, reward_count, created_at, expires_at, "
        "auto_recv, options) SELECT uid, $2, $3, $4, $5, $6, $7 <> 0, $8 FROM accounts "
        "WHERE unique_id = $1 RETURNING gift_id",
        PgParams()
            .Text(uniqueId)
            .Int(gift.rewardType)
            .Int(gift.rewardId)
            .Int(gift.rewardCount)
            .Int(gift.createTime.Ticks())
            .Int(gift.expiryTime.Ticks())
            .Int(gift.autoReceive ? 1 : 0)
            .Text(gift.options));
    if (r.Rows() == 0) throw std::invalid_argument("no account " + std::string(uniqueId));
    GiftRecord stored = gift;
    stored.giftId = static_cast<uint64_t>(r.Int(0, 0));
    stored.received = false;
    return stored;
  });
}

int64_t PostgresStorage::AddChat(std::string_view channel, std::string_view uniqueId,
                                 std::string_view text, Deadline deadline) {
  return InTransaction(deadline, [&](PgConnection& c) {
    // The channel's row stays locked until the commit, so posts to it take turns.
    const int64_t index =
        c.Run(
             "INSERT INTO chat_channels(channel, last_index) VALUES($1, 1) ON CONFLICT(channel) "
             "DO UPDATE SET last_index = chat_channels.last_index + 1 RETURNING last_index",
             PgParams().Text(channel))
            .Int(0, 0);
    c.Run(
        "INSERT INTO chat(channel, idx, unique_id, text, created_at) "
        "VALUES($1, $2, $3, $4, extract(epoch FROM now())::bigint)",
        PgParams().Text(channel).Int(index).Text(uniqueId).Text(text));
    c.Run("DELETE FROM chat WHERE channel = $1 AND idx <= $2",
          PgParams().Text(channel).Int(index - kChatKept));
    return index;
  });
}

std::vector<ChatRecord> PostgresStorage::ListChat(std::string_view channel, int64_t afterIndex,
                                                  size_t limit, Deadline deadline) {
  return With(deadline, [&](PgConnection& c) {
    auto r = c.Run(
        "SELECT idx, text FROM (SELECT idx, text FROM chat WHERE channel = $1 AND idx > $2 "
        "ORDER BY idx DESC LIMIT $3) newest ORDER BY idx",
        PgParams().Text(channel).Int(afterIndex).Int(static_cast<int64_t>(limit)));
    std::vector<ChatRecord> out;
    for (int row = 0; row < r.Rows(); ++row) out.push_back({r.Int(row, 0), r.Text(row, 1)});
    return out;
  });
}

}  // namespace server
