// What only the PostgreSQL storage has: its versioned tables, its connections to
// a database that other processes share, and the connection string's secrets.
// The storage suite itself runs on it with every other back end (StorageTest).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "server/IAccountTransaction.h"
#include "server/PgConnection.h"
#include "server/PostgresSchema.h"
#include "server/PostgresStorage.h"
#include "server/StorageBackends.h"
#include "server/StorageError.h"
#include "server/StorageFactory.h"
#include "server/TempDir.h"

using namespace server;

namespace {

Deadline Soon() {
  return std::chrono::steady_clock::now() + std::chrono::seconds(5);
}

struct PostgresStorageTest : ::testing::Test {
  harness::PostgresBackend db;
};

TEST_F(PostgresStorageTest, ServersStartingAtOnceUpgradeAFreshDatabaseOnce) {
  std::vector<std::shared_ptr<IStorage>> opened(4);
  std::vector<std::thread> threads;
  for (auto& s : opened) threads.emplace_back([&] { s = db.Open(); });
  for (auto& t : threads) t.join();
  auto admin = db.Admin();
  EXPECT_EQ(PostgresSchema::Current(*admin), PostgresSchema::Latest());
  EXPECT_EQ(admin->Run("SELECT COUNT(*) FROM schema_version").Int(0, 0), PostgresSchema::Latest());
  for (auto& s : opened)
    EXPECT_TRUE(s->ClaimNickName("acc-" + std::to_string(&s - &opened[0]),
                                 "Name " + std::to_string(&s - &opened[0]), Soon()));
}

TEST_F(PostgresStorageTest, ADatabaseOfAnEarlierVersionIsUpgradedWithItsDataKept) {
  auto admin = db.Admin();
  ASSERT_EQ(PostgresSchema::Upgrade(*admin, 1), 0);
  admin->Run(
      "INSERT INTO nicknames(unique_id, nick_name, created_at) VALUES('acc-1', 'Keeper', 0)");
  auto storage = db.Open();
  EXPECT_EQ(PostgresSchema::Current(*admin), PostgresSchema::Latest());
  EXPECT_EQ(storage->FindNickName("acc-1", Soon()), "Keeper");
  storage->WithAccount("acc-1", Soon(), [](IAccountTransaction& tx) {
    EXPECT_FALSE(tx.Load());
    AccountRecord account;
    account.uniqueId = "acc-1";
    EXPECT_GE(tx.Create(account), 1);
  });
}

TEST_F(PostgresStorageTest, ADatabaseNewerThanTheServerIsRefusedAndLeftAlone) {
  auto storage = db.Open();
  storage->ClaimNickName("acc", "Keeper", Soon());
  storage.reset();
  auto admin = db.Admin();
  admin->Run("INSERT INTO schema_version(version, applied_at) VALUES($1::integer, 0)",
             PgParams().Int(PostgresSchema::Latest() + 1));
  try {
    db.Open();
    FAIL() << "opened a database of a newer version";
  } catch (const StorageError& e) {
    EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
  }
  EXPECT_EQ(admin->Run("SELECT nick_name FROM nicknames").Text(0, 0), "Keeper");
}

TEST_F(PostgresStorageTest, AnUpgradeThatFailsChangesNothing) {
  auto admin = db.Admin();
  // A table in the way of the first upgrade's own.
  admin->Exec("CREATE TABLE config_tables(x integer)");
  EXPECT_THROW(db.Open(), StorageError);
  EXPECT_EQ(PostgresSchema::Current(*admin), 0);
  EXPECT_EQ(admin->Run("SELECT to_regclass('nicknames') IS NULL").Text(0, 0), "t");
}

TEST_F(PostgresStorageTest, ConnectionsCutWhileIdleAreReplaced) {
  auto storage = db.Open();
  ASSERT_TRUE(storage->ClaimNickName("acc", "Keeper", Soon()));
  // As when the database restarts: every session of the server is ended.
  auto admin = db.Admin();
  auto cut = admin->Run(
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
      "WHERE datname = current_database() AND pid <> pg_backend_pid()");
  ASSERT_GE(cut.Rows(), 1);
  EXPECT_EQ(storage->FindNickName("acc", Soon()), "Keeper");
  EXPECT_TRUE(storage->ClaimNickName("acc-2", "Other", Soon()));
}

TEST_F(PostgresStorageTest, AStatementPastItsDeadlineIsCancelledOnTheServer) {
  auto storage = db.Open();
  auto lock = db.HoldNickNameWriters();
  EXPECT_THROW(
      storage->ClaimNickName("acc", "Blocked",
                             std::chrono::steady_clock::now() + std::chrono::milliseconds(100)),
      StorageTimeout);
  // Nothing of the cancelled statement is left waiting on the lock.
  auto admin = db.Admin();
  EXPECT_EQ(admin
                ->Run("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                      "AND wait_event_type = 'Lock'")
                .Int(0, 0),
            0);
  lock.reset();
  EXPECT_TRUE(storage->ClaimNickName("acc", "Blocked", Soon()));
}

TEST(PostgresConnectTest, FailuresSayWhyWithoutThePassword) {
  harness::PostgresCluster::Shared();
  struct Case {
    std::string uri;
    const char* why;
  } cases[] = {
      {"postgresql://mia:s3cret-pw@/orvessa?host=/nonexistent-socket-dir", "nonexistent"},
      {harness::PostgresCluster::Shared().Uri("no_such_database") + "&password=s3cret-pw",
       "no_such_database"},
  };
  for (const auto& c : cases) {
    try {
      StorageFactory::Open(c.uri, "/nonexistent");
      ADD_FAILURE() << "opened " << c.why;
    } catch (const StorageError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(c.why), std::string::npos) << what;
      EXPECT_EQ(what.find("s3cret"), std::string::npos) << what;
    }
  }
}

TEST(PostgresConnectTest, TheDbFlagPicksTheBackEnd) {
  harness::PostgresBackend db;
  auto pg = StorageFactory::Open(db.Uri(), "/nonexistent");
  EXPECT_NE(dynamic_cast<PostgresStorage*>(pg.storage.get()), nullptr);
  EXPECT_EQ(pg.description.find("password"), std::string::npos);
  EXPECT_NE(pg.description.find("PostgreSQL test_"), std::string::npos) << pg.description;

  harness::TempDir dir;
  auto sqlite = StorageFactory::Open("", dir.Path());
  EXPECT_NE(dynamic_cast<SqliteStorage*>(sqlite.storage.get()), nullptr);
  EXPECT_EQ(sqlite.description, (dir.Path() / "orvessa-server.db").string());
  auto named = StorageFactory::Open((dir.Path() / "other.db").string(), "/nonexistent");
  EXPECT_EQ(named.description, (dir.Path() / "other.db").string());
  EXPECT_FALSE(StorageFactory::IsPostgresUri("postgresql.db"));
  EXPECT_TRUE(StorageFactory::IsPostgresUri("postgres://host/db"));
}

}  // namespace
