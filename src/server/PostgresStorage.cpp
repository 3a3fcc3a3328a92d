#include "server/PostgresStorage.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <utility>

#include "netlib/common/Utf8.h"
#include "server/PostgresSchema.h"

namespace server {

namespace {

constexpr size_t kMaxIdleConnections = 64;

Deadline AdminDeadline() {
  return std::chrono::steady_clock::now() + std::chrono::seconds(30);
}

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
    c.Exec("BEGIN");
    try {
      auto result = work(c);
      c.Exec("COMMIT");
      return result;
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

}  // namespace server
