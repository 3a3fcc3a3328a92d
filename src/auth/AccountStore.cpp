/*
 * Keeps accounts and what hangs on them in SQLite through prepared statements with bound values.
 * Each public call borrows a connection for its own duration, with a time limit, and passes that
 * lease to the helpers, which run inside whatever transaction the caller has opened. Calls that
 * read and then write take the write lock first, so what they read still holds when they write.
 * The tables' uniqueness rules, not code, decide whether a provider person may be linked, and a
 * refusal comes back as StoreConflict.
 */
#include "auth/AccountStore.h"

#include <openssl/rand.h>
#include <sqlite3.h>

#include <stdexcept>

#include "server/IdToken.h"
#include "server/StorageError.h"

namespace auth {

using server::SqliteConnection;
using server::SqliteDatabase;

namespace {

// The rules the code leans on live here. An account has at most one link per provider through the
// primary key, and a provider person belongs to at most one account through UNIQUE(provider_id,
// provider_uid). Links and sessions refer to their account with ON DELETE CASCADE. NOCASE on the
// provider account's name makes lookups and uniqueness ignore the case of ASCII letters. IF NOT
// EXISTS lets the script run against a file that already has the tables.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
  uid TEXT PRIMARY KEY NOT NULL,
  email TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS account_providers(
  uid TEXT NOT NULL REFERENCES accounts(uid) ON DELETE CASCADE,
  provider_id TEXT NOT NULL,
  provider_uid TEXT NOT NULL,
  email TEXT NOT NULL DEFAULT '',
  display_name TEXT NOT NULL DEFAULT '',
  linked_at INTEGER NOT NULL,
  PRIMARY KEY(uid, provider_id),
  UNIQUE(provider_id, provider_uid)
);
CREATE TABLE IF NOT EXISTS sessions(
  token_hash TEXT PRIMARY KEY NOT NULL,
  uid TEXT NOT NULL REFERENCES accounts(uid) ON DELETE CASCADE,
  created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_uid ON sessions(uid);
CREATE TABLE IF NOT EXISTS provider_accounts(
  provider_id TEXT NOT NULL,
  account_id TEXT NOT NULL,
  name TEXT NOT NULL COLLATE NOCASE,
  email TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  PRIMARY KEY(provider_id, account_id),
  UNIQUE(provider_id, name)
);
)sql";

// Every store call is short; a budget keeps a stuck writer from holding a request
// thread for ever.
server::Deadline Budget() {
  // The result is a fixed point in time, not a duration, so each store call takes a new one.
  return std::chrono::steady_clock::now() + std::chrono::seconds(10);
}

// Builds an account from two queries, so callers hold a transaction around it; otherwise a link
// could change between the two. Bound parameters count from 1 and result columns from 0.
std::optional<Account> Read(SqliteDatabase::Lease& c, std::string_view uid) {
  auto* stmt = c->Prepare("SELECT uid, email FROM accounts WHERE uid = ?1");
  c->BindText(stmt, 1, uid);
  if (!c->Step(stmt)) return std::nullopt;
  Account account{SqliteConnection::Text(stmt, 0), SqliteConnection::Text(stmt, 1), {}};
  // One row is all there can be for a primary key, so the statement is reset by hand instead of
  // being stepped to its end. An unfinished read would keep its hold on the database.
  sqlite3_reset(stmt);
  // The rowid breaks ties between links with the same linked_at. The order matters beyond display:
  // the first provider is the one named in the account's id token.
  auto* links = c->Prepare(
      "SELECT provider_id, provider_uid, email, display_name FROM account_providers "
      "WHERE uid = ?1 ORDER BY linked_at, rowid");
  c->BindText(links, 1, uid);
  while (c->Step(links)) {
    account.providers.push_back(
        ProviderLink{SqliteConnection::Text(links, 0), SqliteConnection::Text(links, 1),
                     SqliteConnection::Text(links, 2), SqliteConnection::Text(links, 3)});
  }
  return account;
}

// An empty email stands for none, as the column does not take NULL.
void Insert(SqliteDatabase::Lease& c, std::string_view uid, std::string_view email) {
  auto* stmt = c->Prepare("INSERT INTO accounts(uid, email, created_at) VALUES(?1, ?2, ?3)");
  c->BindText(stmt, 1, uid);
  c->BindText(stmt, 2, email);
  c->BindInt(stmt, 3, server::IdToken::UnixNow());
  c->Step(stmt);
}

// The link, or StoreConflict when either uniqueness rule refuses it.
void InsertLink(SqliteDatabase::Lease& c, std::string_view uid, const ProviderLink& link) {
  auto* stmt = c->Prepare(
      "INSERT INTO account_providers(uid, provider_id, provider_uid, email, display_name, "
      "linked_at) VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
  c->BindText(stmt, 1, uid);
  c->BindText(stmt, 2, link.providerId);
  c->BindText(stmt, 3, link.providerUid);
  c->BindText(stmt, 4, link.email);
  c->BindText(stmt, 5, link.displayName);
  c->BindInt(stmt, 6, server::IdToken::UnixNow());
  // Takes the raw result code, because a constraint failure is an expected answer here and has to
  // be told apart from other errors.
  int rc = c->StepCode(stmt);
  if (rc == SQLITE_DONE) return;
  // The low byte holds the primary code of an extended one: SQLITE_CONSTRAINT_UNIQUE is 2067, and
  // 2067 & 0xFF is 19, SQLITE_CONSTRAINT. This covers the primary key and the unique rule alike.
  if ((rc & 0xFF) == SQLITE_CONSTRAINT) {
    throw StoreConflict("the provider account is already linked");
  }
  c->Fail(rc, sqlite3_errmsg(c->Db()));
}

// Looks the person up by the provider's own id, not by email, so a changed address at the provider
// still leads to the same account.
std::optional<std::string> LinkedUid(SqliteDatabase::Lease& c, const ProviderLink& link) {
  auto* stmt =
      c->Prepare("SELECT uid FROM account_providers WHERE provider_id = ?1 AND provider_uid = ?2");
  c->BindText(stmt, 1, link.providerId);
  c->BindText(stmt, 2, link.providerUid);
  if (!c->Step(stmt)) return std::nullopt;
  std::string uid = SqliteConnection::Text(stmt, 0);
  sqlite3_reset(stmt);
  return uid;
}

}  // namespace

AccountStore::AccountStore(std::filesystem::path path) : db_(std::move(path), kSchema) {}

// Throws when the random source fails, so no id is made from unfilled bytes. The 160 random bits
// make a clash between two ids practically impossible, and callers do not look for one first.
std::string AccountStore::NewId() {
  unsigned char bytes[20];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
  return server::IdToken::Base64UrlEncode(
      std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

std::optional<Account> AccountStore::Find(std::string_view uid) {
  auto c = db_.Borrow(Budget());
  // A plain BEGIN is enough for reading: both queries of Read see the same state, and no write
  // lock is taken.
  return db_.InTransaction(c, "BEGIN", [&] { return Read(c, uid); });
}

Account AccountStore::CreateAnonymous() {
  auto c = db_.Borrow(Budget());
  std::string uid = NewId();
  // A single INSERT is a transaction of its own, so none is opened here.
  Insert(c, uid, "");
  return Account{uid, "", {}};
}

Account AccountStore::FindOrCreateByProvider(const ProviderLink& link) {
  auto c = db_.Borrow(Budget());
  // BEGIN IMMEDIATE takes the write lock before the lookup. Two first sign-ins of the same person
  // thus run one after the other, and the second finds the account the first one made.
  return db_.InTransaction(c, "BEGIN IMMEDIATE", [&] {
    if (auto uid = LinkedUid(c, link)) return *Read(c, *uid);
    std::string uid = NewId();
    // The account row goes in before the link, which refers to it.
    Insert(c, uid, link.email);
    InsertLink(c, uid, link);
    return *Read(c, uid);
  });
}

Account AccountStore::Link(std::string_view uid, const ProviderLink& link) {
  auto c = db_.Borrow(Budget());
  return db_.InTransaction(c, "BEGIN IMMEDIATE", [&] {
    // Checked first, so that a missing account is reported as out_of_range and not as a refused
    // link.
    auto account = Read(c, uid);
    if (!account) throw std::out_of_range("no such account");
    InsertLink(c, uid, link);
    // The account takes over the provider's email only while it has none of its own; later links
    // leave it alone.
    if (account->email.empty() && !link.email.empty()) {
      auto* stmt = c->Prepare("UPDATE accounts SET email = ?2 WHERE uid = ?1");
      c->BindText(stmt, 1, uid);
      c->BindText(stmt, 2, link.email);
      c->Step(stmt);
    }
    // Read again so that the result holds the new link and perhaps the new email, which the copy
    // from above lacks.
    return *Read(c, uid);
  });
}

Account AccountStore::Unlink(std::string_view uid, std::string_view providerId) {
  auto c = db_.Borrow(Budget());
  return db_.InTransaction(c, "BEGIN IMMEDIATE", [&] {
    auto* stmt = c->Prepare("DELETE FROM account_providers WHERE uid = ?1 AND provider_id = ?2");
    c->BindText(stmt, 1, uid);
    c->BindText(stmt, 2, providerId);
    c->Step(stmt);
    // No row deleted means the link was not there; an unknown uid ends in the same way. The
    // account's email is left as it is, even when it came from this provider.
    if (c->Changes() == 0) throw StoreConflict("the account has no such provider");
    return *Read(c, uid);
  });
}

bool AccountStore::Delete(std::string_view uid) {
  auto c = db_.Borrow(Budget());
  auto* stmt = c->Prepare("DELETE FROM accounts WHERE uid = ?1");
  c->BindText(stmt, 1, uid);
  c->Step(stmt);
  // Changes counts the rows deleted from accounts itself, not those removed by the cascade, so it
  // is 1 or 0 here.
  return c->Changes() > 0;
}

// Expects the hash of the refresh token, made by the caller; the token itself does not reach the
// store.
void AccountStore::AddSession(std::string_view tokenHash, std::string_view uid) {
  auto c = db_.Borrow(Budget());
  auto* stmt = c->Prepare("INSERT INTO sessions(token_hash, uid, created_at) VALUES(?1, ?2, ?3)");
  c->BindText(stmt, 1, tokenHash);
  c->BindText(stmt, 2, uid);
  c->BindInt(stmt, 3, server::IdToken::UnixNow());
  c->Step(stmt);
}

std::optional<std::string> AccountStore::SessionUid(std::string_view tokenHash) {
  auto c = db_.Borrow(Budget());
  auto* stmt = c->Prepare("SELECT uid FROM sessions WHERE token_hash = ?1");
  c->BindText(stmt, 1, tokenHash);
  if (!c->Step(stmt)) return std::nullopt;
  std::string uid = SqliteConnection::Text(stmt, 0);
  sqlite3_reset(stmt);
  return uid;
}

// An unknown hash deletes nothing and is no error, so ending a session twice is harmless.
void AccountStore::RemoveSession(std::string_view tokenHash) {
  auto c = db_.Borrow(Budget());
  auto* stmt = c->Prepare("DELETE FROM sessions WHERE token_hash = ?1");
  c->BindText(stmt, 1, tokenHash);
  c->Step(stmt);
}

ProviderAccount AccountStore::FindOrCreateProviderAccount(std::string_view providerId,
                                                          std::string_view name,
                                                          std::string_view email) {
  auto c = db_.Borrow(Budget());
  // The lookup and the insert share one write lock, so two requests with the same new name cannot
  // both miss and then collide on the unique rule.
  return db_.InTransaction(c, "BEGIN IMMEDIATE", [&] {
    auto* find = c->Prepare(
        "SELECT account_id, name, email FROM provider_accounts "
        "WHERE provider_id = ?1 AND name = ?2");
    c->BindText(find, 1, providerId);
    c->BindText(find, 2, name);
    // "Ann" and "ann" find the same row. The stored spelling and email are returned, and the email
    // passed in is not used for an account that exists.
    if (c->Step(find)) {
      ProviderAccount found{SqliteConnection::Text(find, 0), SqliteConnection::Text(find, 1),
                            SqliteConnection::Text(find, 2)};
      sqlite3_reset(find);
      return found;
    }
    ProviderAccount made{NewId(), std::string(name), std::string(email)};
    auto* insert = c->Prepare(
        "INSERT INTO provider_accounts(provider_id, account_id, name, email, created_at) "
        "VALUES(?1, ?2, ?3, ?4, ?5)");
    c->BindText(insert, 1, providerId);
    c->BindText(insert, 2, made.accountId);
    c->BindText(insert, 3, made.name);
    c->BindText(insert, 4, made.email);
    c->BindInt(insert, 5, server::IdToken::UnixNow());
    c->Step(insert);
    return made;
  });
}

// Unlike the lookup by name, the id is compared with case, and nothing is made when it is missing.
std::optional<ProviderAccount> AccountStore::FindProviderAccount(std::string_view providerId,
                                                                 std::string_view accountId) {
  auto c = db_.Borrow(Budget());
  auto* stmt = c->Prepare(
      "SELECT account_id, name, email FROM provider_accounts "
      "WHERE provider_id = ?1 AND account_id = ?2");
  c->BindText(stmt, 1, providerId);
  c->BindText(stmt, 2, accountId);
  if (!c->Step(stmt)) return std::nullopt;
  ProviderAccount found{SqliteConnection::Text(stmt, 0), SqliteConnection::Text(stmt, 1),
                        SqliteConnection::Text(stmt, 2)};
  sqlite3_reset(stmt);
  return found;
}

}  // namespace auth
