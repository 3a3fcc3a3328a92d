#include "server/PostgresSchema.h"

#include <iterator>
#include <string>

namespace server {

namespace {

struct Upgrade {
  int version;
  const char* sql;
};

// Never edit an upgrade that a database may already have had: add the next one.
// Times are Unix seconds, as in the SQLite storage.
const Upgrade kUpgrades[] = {
    {1, R"sql(
CREATE TABLE nicknames(
  unique_id text PRIMARY KEY,
  nick_name text NOT NULL,
  -- ASCII letters folded, whatever the database's locale, as the SQLite storage does.
  nick_key text GENERATED ALWAYS AS
    (translate(nick_name, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')) STORED
    CONSTRAINT nicknames_nick_key UNIQUE,
  created_at bigint NOT NULL
);
CREATE TABLE config_tables(
  name text PRIMARY KEY,
  version bigint NOT NULL,
  size bigint NOT NULL,
  json text NOT NULL,
  updated_at bigint NOT NULL
);
CREATE INDEX config_tables_version ON config_tables(version);
)sql"},
};

// Any fixed number serves, as long as every server process takes the same one.
constexpr int64_t kUpgradeLock = 0x4f72766573736101;

}  // namespace

int PostgresSchema::Latest() {
  return std::prev(std::end(kUpgrades))->version;
}

int PostgresSchema::Current(PgConnection& c) {
  auto exists = c.Run("SELECT to_regclass('schema_version') IS NOT NULL");
  if (exists.Text(0, 0) != "t") return 0;
  return static_cast<int>(c.Run("SELECT COALESCE(MAX(version), 0) FROM schema_version").Int(0, 0));
}

int PostgresSchema::Upgrade(PgConnection& c, int target) {
  auto encoding = c.Run(
      "SELECT pg_encoding_to_char(encoding) FROM pg_database "
      "WHERE datname = current_database()");
  if (encoding.Rows() != 1 || encoding.Text(0, 0) != "UTF8") {
    throw StorageError(
        "the PostgreSQL database must use the UTF8 encoding (CREATE DATABASE ... "
        "ENCODING 'UTF8')");
  }
  c.Exec("BEGIN");
  try {
    c.Run("SELECT pg_advisory_xact_lock($1)", PgParams().Int(kUpgradeLock));
    c.Exec(
        "CREATE TABLE IF NOT EXISTS schema_version("
        "version integer PRIMARY KEY, applied_at bigint NOT NULL)");
    int found = Current(c);
    if (found > Latest()) {
      throw StorageError("the database's tables are at version " + std::to_string(found) +
                         ", newer than this server's " + std::to_string(Latest()) +
                         ": run a newer server");
    }
    for (const auto& u : kUpgrades) {
      if (u.version <= found || u.version > target) continue;
      c.Exec(u.sql);
      c.Run(
          "INSERT INTO schema_version(version, applied_at) "
          "VALUES($1::integer, extract(epoch FROM now())::bigint)",
          PgParams().Int(u.version));
    }
    c.Exec("COMMIT");
    return found;
  } catch (...) {
    c.Rollback();
    throw;
  }
}

}  // namespace server
