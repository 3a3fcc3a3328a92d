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
const Upgrade kUpgrades[] = {
    // Nicknames and configuration tables; times here are Unix seconds, as in the SQLite
    // storage.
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
    // The players' accounts. Times here are engine ticks (UTC), as the SQLite storage
    // keeps them.
    {2, R"sql(
CREATE TABLE accounts(
  uid bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  unique_id text NOT NULL CONSTRAINT accounts_unique_id UNIQUE,
  country text NOT NULL,
  client_region text NOT NULL,
  last_sync_index bigint NOT NULL,
  last_sync_time bigint NOT NULL,
  created_at bigint NOT NULL
);
CREATE TABLE account_data(
  uid bigint NOT NULL REFERENCES accounts(uid) ON DELETE CASCADE,
  name text NOT NULL,
  json text NOT NULL,
  PRIMARY KEY(uid, name)
);
-- The key that lets an index be taken once per account, whichever server takes it.
CREATE TABLE journal(
  uid bigint NOT NULL REFERENCES accounts(uid) ON DELETE CASCADE,
  idx bigint NOT NULL,
  fingerprint text NOT NULL,
  error_code integer NOT NULL,
  error_message text NOT NULL,
  PRIMARY KEY(uid, idx)
);
CREATE TABLE sessions(
  token_hash text PRIMARY KEY,
  uid bigint NOT NULL REFERENCES accounts(uid) ON DELETE CASCADE,
  expires_at bigint NOT NULL,
  created_at bigint NOT NULL,
  -- Orders sessions made within one tick.
  serial bigint GENERATED ALWAYS AS IDENTITY
);
CREATE INDEX sessions_uid ON sessions(uid);
CREATE TABLE gifts(
  gift_id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  uid bigint NOT NULL REFERENCES accounts(uid) ON DELETE CASCADE,
  reward_type integer NOT NULL,
  reward_id integer NOT NULL,
  reward_count integer NOT NULL,
  created_at bigint NOT NULL,
  expires_at bigint NOT NULL,
  auto_recv boolean NOT NULL,
  options text NOT NULL,
  received boolean NOT NULL DEFAULT false
);
CREATE INDEX gifts_uid ON gifts(uid, received);
)sql"},
    // Chat channels: each channel's last index, whose row a post holds until it commits,
    // and the messages.
    {3, R"sql(
CREATE TABLE chat_channels(
  channel text PRIMARY KEY,
  last_index bigint NOT NULL
);
CREATE TABLE chat(
  channel text NOT NULL,
  idx bigint NOT NULL,
  unique_id text NOT NULL,
  text text NOT NULL,
  created_at bigint NOT NULL,
  PRIMARY KEY(channel, idx)
);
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
