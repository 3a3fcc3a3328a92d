#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "netlib/app/CommonUser.h"
#include "server/IAccountTransaction.h"
#include "server/NameRules.h"
#include "server/ServerTables.h"
#include "server/SqliteStorage.h"
#include "server/StorageBackends.h"
#include "server/StorageError.h"
#include "server/TableImport.h"
#include "server/TempDir.h"

using namespace server;

namespace {

Deadline Soon() {
  return std::chrono::steady_clock::now() + std::chrono::seconds(5);
}

// Every test of this suite runs on each back end, over a database of its own.
struct StorageFixture : ::testing::TestWithParam<const char*> {
  harness::TempDir dir;
  std::unique_ptr<harness::StorageBackend> backend = harness::MakeBackend(GetParam(), dir.Path());
  std::shared_ptr<IStorage> opened = backend->Open();
  IStorage& storage = *opened;
};

INSTANTIATE_TEST_SUITE_P(Backends, StorageFixture, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

TEST_P(StorageFixture, NickNamesAreUniqueWithoutLetterCase) {
  EXPECT_FALSE(storage.FindNickName("acc-1", Soon()).has_value());
  EXPECT_TRUE(storage.ClaimNickName("acc-1", "Chef Mia", Soon()));
  EXPECT_EQ(storage.FindNickName("acc-1", Soon()), "Chef Mia");

  struct Case {
    const char* name;
    bool used;
  } cases[] = {{"Chef Mia", true}, {"chef mia", true},   {"CHEF MIA", true},
               {"Chef Mi", false}, {"Chef Mia ", false}, {"x' OR '1'='1", false},
               {"Chef M%", false}, {"Chef Mi_", false}};
  for (const auto& c : cases) EXPECT_EQ(storage.IsNickNameUsed(c.name, Soon()), c.used) << c.name;

  EXPECT_FALSE(storage.ClaimNickName("acc-2", "CHEF mia", Soon()));
  EXPECT_FALSE(storage.FindNickName("acc-2", Soon()).has_value());
  // Quotes are data, never SQL.
  EXPECT_TRUE(storage.ClaimNickName("acc-2", "x' OR '1'='1", Soon()));
  EXPECT_EQ(storage.FindNickName("acc-2", Soon()), "x' OR '1'='1");
  // An account may take a new name; its old one is free again.
  EXPECT_TRUE(storage.ClaimNickName("acc-1", "Chef Leo", Soon()));
  EXPECT_FALSE(storage.IsNickNameUsed("chef mia", Soon()));
  // Only ASCII letters fold, on every back end alike: a name free on one is free on
  // the other.
  EXPECT_TRUE(storage.ClaimNickName("acc-3", "\xC3\x89mile", Soon()));  // Émile
  EXPECT_FALSE(storage.IsNickNameUsed("\xC3\xA9mile", Soon()));         // émile
  EXPECT_TRUE(storage.IsNickNameUsed("\xC3\x89MILE", Soon()));
}

TEST_P(StorageFixture, TableVersionsRiseAcrossTables) {
  EXPECT_EQ(storage.GetTableTop(Soon()).version, 0);
  EXPECT_EQ(storage.GetTableTop(Soon()).count, 0);
  EXPECT_EQ(storage.PutTable("BT_AD", "[]").version, 1);
  EXPECT_EQ(storage.PutTable("BT_URL", R"([{"name":"é"}])").version, 2);
  // Replacing an older table must move the top, or a client comparing only the top
  // version and its count would miss the change.
  auto again = storage.PutTable("BT_AD", R"([{"id":1}])");
  EXPECT_EQ(again.version, 3);
  auto top = storage.GetTableTop(Soon());
  EXPECT_EQ(top.version, 3);
  EXPECT_EQ(top.count, 1);

  auto list = storage.ListTables(Soon());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "BT_AD");
  EXPECT_EQ(list[1].name, "BT_URL");
  EXPECT_EQ(list[1].size, 14);  // characters, not bytes
  EXPECT_TRUE(list[0].json.empty());

  auto got = storage.GetTables({"BT_URL", "MISSING", "BT_AD"}, Soon());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].name, "BT_URL");
  EXPECT_EQ(got[1].json, R"([{"id":1}])");
}

TEST_P(StorageFixture, DataSurvivesReopening) {
  storage.ClaimNickName("acc", "Keeper", Soon());
  storage.PutTable("BT_CONFIG", "[]");
  opened.reset();
  auto reopened = backend->Open();
  EXPECT_EQ(reopened->FindNickName("acc", Soon()), "Keeper");
  EXPECT_EQ(reopened->GetTableTop(Soon()).version, 1);
}

TEST(SqliteStorageTest, DatabaseIsInWalMode) {
  harness::TempDir dir;
  auto file = dir.Path() / "game.db";
  SqliteStorage storage(file);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_P(StorageFixture, WriterBlockedPastTheDeadlineTimesOut) {
  auto writer = backend->HoldNickNameWriters();
  // It gives up at its deadline, while the other writer still holds the database.
  EXPECT_THROW(
      storage.ClaimNickName("acc", "Blocked",
                            std::chrono::steady_clock::now() + std::chrono::milliseconds(100)),
      StorageTimeout);
  // Readers are not held up by the writer.
  EXPECT_FALSE(storage.IsNickNameUsed("Blocked", Soon()));
  writer.reset();
  EXPECT_TRUE(storage.ClaimNickName("acc", "Blocked", Soon()));
}

// Two storages on one database stand for two server processes: the rules the
// database keeps hold across them.
TEST_P(StorageFixture, RulesHoldAcrossStoragesOnOneDatabase) {
  auto other = backend->Open();
  constexpr int kThreads = 8;
  std::atomic<int> claimed{0};
  std::vector<int64_t> versions(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      IStorage& s = i % 2 ? *other : storage;
      // A name case-folded differently by each claimant, so only the key can refuse.
      std::string name = i % 2 ? "RACE" : "race";
      if (s.ClaimNickName("acc-" + std::to_string(i), name, Soon())) ++claimed;
      versions[static_cast<size_t>(i)] = s.PutTable("BT_" + std::to_string(i), "[]").version;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(claimed.load(), 1);
  // Every import took a version of its own, and the top is the last of them.
  std::set<int64_t> distinct(versions.begin(), versions.end());
  EXPECT_EQ(distinct.size(), size_t{kThreads});
  EXPECT_EQ(*distinct.begin(), 1);
  EXPECT_EQ(*distinct.rbegin(), kThreads);
  EXPECT_EQ(storage.GetTableTop(Soon()).version, kThreads);
  EXPECT_EQ(other->GetTableTop(Soon()).count, 1);
}

// Requests of one account on two storages (two server processes) take turns: each reads
// what the one before it wrote, so no change is lost and no index is applied twice, and
// only the first of the racing creates makes the account.
TEST_P(StorageFixture, AnAccountIsHeldByOneTransactionAtATimeAcrossStorages) {
  auto other = backend->Open();
  constexpr int kThreads = 8;
  constexpr int kTurns = 25;
  constexpr int kIndexes = 50;
  std::atomic<int> creates{0};
  std::atomic<int> faults{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      IStorage& s = t % 2 ? *other : storage;
      for (int turn = 0; turn < kTurns; ++turn) {
        const int64_t wanted[] = {(t + 3 * turn) % kIndexes + 1, (5 * t + turn) % kIndexes + 1};
        s.WithAccount("acc-1", std::chrono::steady_clock::now() + std::chrono::seconds(60),
                      [&](IAccountTransaction& tx) {
                        AccountRecord account;
                        if (auto stored = tx.Load()) {
                          account = *stored;
                        } else {
                          account.uniqueId = "acc-1";
                          account.data["count"] = "0";
                          account.uid = tx.Create(account);
                          ++creates;
                        }
                        int count = std::stoi(account.data.at("count"));
                        for (int64_t index : wanted) {
                          if (tx.FindEntry(index)) continue;
                          if (!tx.TakeEntry({index, "f", 0, ""})) ++faults;
                          ++count;
                          account.lastSyncIndex = std::max(account.lastSyncIndex, index);
                        }
                        account.data["count"] = std::to_string(count);
                        tx.Update(account, {"count"});
                      });
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(creates.load(), 1);
  EXPECT_EQ(faults.load(), 0);
  storage.WithAccount("acc-1", Soon(), [&](IAccountTransaction& tx) {
    auto account = tx.Load();
    ASSERT_TRUE(account);
    EXPECT_EQ(account->data.at("count"), std::to_string(kIndexes));
    EXPECT_EQ(account->lastSyncIndex, kIndexes);
    for (int64_t i = 1; i <= kIndexes; ++i) EXPECT_TRUE(tx.FindEntry(i)) << i;
  });
}

TEST_P(StorageFixture, ImportChecksTheWholeTableBeforeStoring) {
  TableImport::Import(storage, "BT_SHOP", R"([{"id":1}])");
  // Last: rows a client could not read as shop rows, and the name of its version file.
  const char* bad[][2] = {{"BT_SHOP", "not json"},
                          {"BT_SHOP", R"({"id":1})"},
                          {"BT_SHOP", "[1,2]"},
                          {"../BT_SHOP", "[]"},
                          {"BT:SHOP", "[]"},
                          {"", "[]"},
                          {"BT_SHOP", R"([{"id":"one"}])"},
                          {"versions", "[]"}};
  for (const auto& b : bad)
    EXPECT_THROW(TableImport::Import(storage, b[0], b[1]), std::runtime_error);
  auto kept = storage.GetTables({"BT_SHOP"}, Soon());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].json, R"([{"id":1}])");
  EXPECT_EQ(kept[0].version, 1);

  auto file = dir.Path() / "rows.json";
  {
    std::ofstream out(file);
    out << "\xEF\xBB\xBF[{\"id\":2}]";
  }
  EXPECT_EQ(TableImport::ImportFile(storage, "BT_SHOP", file).version, 2);
  EXPECT_EQ(storage.GetTables({"BT_SHOP"}, Soon())[0].json, R"([{"id":2}])");
  EXPECT_THROW(TableImport::ImportFile(storage, "BT_SHOP", dir.Path() / "missing.json"),
               std::runtime_error);
  // Tables the client does not know are not checked beyond their shape.
  EXPECT_NO_THROW(TableImport::Import(storage, "BT_EVENTS", R"([{"id":"one"}])"));
}

// The user rules the client runs, on the server's own copy of the tables.
TEST_P(StorageFixture, TheServerRunsTheSameUserRulesOnItsTables) {
  TableImport::Import(storage, "BT_ASSET", R"([{"id":1,"stack_limit":10},{"id":2}])");
  TableImport::Import(storage, "BT_SHOP", R"([{"id":5,"buy_asset":2,"buy_asset_price":50}])");
  auto tables = ServerTables::Load(storage, Soon());
  ASSERT_TRUE(tables->LoadCompleted());
  App::CommonUser user(
      false, "acc-1", [] { return engine::DateTime::FromSystemClockUtc(); }, *tables);
  user.UpdateAsset(1, 8, AppSync::Messages::SyncType::UpdateAssetByClient);
  user.UpdateAsset(1, 5, AppSync::Messages::SyncType::UpdateAssetByClient);
  EXPECT_EQ(user.Asset->GetCount(1), 10);
  // Only the client's rules ask for the price asset in hand.
  EXPECT_EQ(user.IsShopBuy(5), 0);
  EXPECT_EQ(user.IsShopBuy(6), 1);
}

TEST_P(StorageFixture, AnAccountTransactionKeepsAllOrNothingAndTakesAnIndexOnce) {
  const engine::DateTime t0(2025, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc);
  AccountRecord fresh;
  fresh.uniqueId = "acc-1";
  fresh.createTime = t0;
  fresh.data = {{"assets", "[]"}, {"ingames", "first"}};

  // A failing transaction leaves nothing behind: no account, no journal, no session.
  EXPECT_THROW(storage.WithAccount("acc-1", Soon(),
                                   [&](IAccountTransaction& tx) {
                                     tx.Create(fresh);
                                     tx.TakeEntry({1, "f1", 0, ""});
                                     tx.AddSession("h0", t0, t0.AddDays(1), 4);
                                     throw std::runtime_error("half-way");
                                   }),
               std::runtime_error);
  storage.WithAccount("acc-1", Soon(), [&](IAccountTransaction& tx) { EXPECT_FALSE(tx.Load()); });
  EXPECT_FALSE(storage.FindSession("h0", Soon()));

  int64_t uid = 0;
  storage.WithAccount("acc-1", Soon(), [&](IAccountTransaction& tx) {
    uid = tx.Create(fresh);
    EXPECT_TRUE(tx.TakeEntry({1, "f1", 0, ""}));
    EXPECT_FALSE(tx.TakeEntry({1, "other", 0, ""}));
    EXPECT_TRUE(tx.TakeEntry({2, "f2", 100, "Not Enough"}));
  });
  EXPECT_GE(uid, 1);
  storage.WithAccount("acc-1", Soon(), [&](IAccountTransaction& tx) {
    auto account = tx.Load();
    ASSERT_TRUE(account);
    EXPECT_EQ(account->uid, uid);
    EXPECT_EQ(account->createTime, t0);
    EXPECT_EQ(account->data.at("ingames"), "first");
    EXPECT_EQ(tx.FindEntry(1)->fingerprint, "f1");
    EXPECT_EQ(tx.FindEntry(2)->errorCode, 100);
    EXPECT_FALSE(tx.FindEntry(3));
    account->lastSyncIndex = 2;
    account->data["ingames"] = "second";
    account->data["assets"] = "ignored: not named as changed";
    tx.Update(*account, {"ingames"});
  });
  storage.WithAccount("acc-1", Soon(), [&](IAccountTransaction& tx) {
    auto account = tx.Load();
    EXPECT_EQ(account->lastSyncIndex, 2);
    EXPECT_EQ(account->data.at("ingames"), "second");
    EXPECT_EQ(account->data.at("assets"), "[]");
  });
  // Indexes are per account.
  storage.WithAccount("acc-2", Soon(), [&](IAccountTransaction& tx) {
    AccountRecord other = fresh;
    other.uniqueId = "acc-2";
    EXPECT_NE(tx.Create(other), uid);
    EXPECT_TRUE(tx.TakeEntry({1, "f1", 0, ""}));
  });
}

TEST_P(StorageFixture, SessionsAndGiftsBelongToTheirAccount) {
  const engine::DateTime t0(2025, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc);
  EXPECT_THROW(storage.AddGift("nobody", {}), std::invalid_argument);
  storage.WithAccount("acc-1", Soon(), [&](IAccountTransaction& tx) {
    AccountRecord a;
    a.uniqueId = "acc-1";
    tx.Create(a);
    tx.AddSession("expired", t0.AddDays(-2), t0.AddDays(-1), 3);
    for (int i = 1; i <= 4; ++i) {
      tx.AddSession("h" + std::to_string(i), t0.AddMinutes(i), t0.AddDays(30), 3);
    }
  });
  // The expired one and the oldest past the three kept are gone.
  EXPECT_FALSE(storage.FindSession("expired", Soon()));
  EXPECT_FALSE(storage.FindSession("h1", Soon()));
  auto kept = storage.FindSession("h4", Soon());
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->uniqueId, "acc-1");
  EXPECT_EQ(kept->expiryTime, t0.AddDays(30));

  GiftRecord gift;
  gift.rewardId = 2;
  gift.rewardCount = 10;
  gift.autoReceive = true;
  gift.createTime = t0;
  GiftRecord expiring = gift;
  expiring.expiryTime = t0.AddDays(1);
  auto stored = storage.AddGift("acc-1", gift);
  storage.AddGift("acc-1", expiring);
  storage.WithAccount("acc-1", Soon(), [&](IAccountTransaction& tx) {
    tx.Load();
    EXPECT_EQ(tx.WaitingGifts(t0).size(), 2u);
    EXPECT_EQ(tx.WaitingGifts(t0.AddDays(2)).size(), 1u);
    tx.MarkGiftReceived(stored.giftId);
    EXPECT_TRUE(tx.FindGift(stored.giftId)->received);
    EXPECT_EQ(tx.WaitingGifts(t0.AddDays(2)).size(), 0u);
  });
  storage.WithAccount("acc-2", Soon(), [&](IAccountTransaction& tx) {
    AccountRecord b;
    b.uniqueId = "acc-2";
    tx.Create(b);
    EXPECT_FALSE(tx.FindGift(stored.giftId));
  });
}

// Posts to one channel from two storages at once (two server processes) take the indices
// one after another; a list gives the newest messages above an index, oldest first.
TEST_P(StorageFixture, ChatIndicesRiseOncePerChannelAndAListGivesTheNewestAboveAnIndex) {
  auto other = backend->Open();
  constexpr int kThreads = 8;
  std::vector<int64_t> indices(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      IStorage& s = i % 2 ? *other : storage;
      indices[static_cast<size_t>(i)] = s.AddChat("korea", "acc-" + std::to_string(i),
                                                  "{\"n\":" + std::to_string(i) + "}", Soon());
    });
  }
  for (auto& t : threads) t.join();
  std::set<int64_t> distinct(indices.begin(), indices.end());
  ASSERT_EQ(distinct.size(), size_t{kThreads});
  EXPECT_EQ(*distinct.begin(), 1);
  EXPECT_EQ(*distinct.rbegin(), kThreads);
  EXPECT_EQ(storage.AddChat("japan", "acc-1", "{}", Soon()), 1) << "channels share indices";

  auto all = other->ListChat("korea", 0, 50, Soon());
  ASSERT_EQ(all.size(), size_t{kThreads});
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].index, static_cast<int64_t>(i) + 1);
    // Each message under the index its post was given.
    const size_t poster = static_cast<size_t>(
        std::find(indices.begin(), indices.end(), all[i].index) - indices.begin());
    EXPECT_EQ(all[i].text, "{\"n\":" + std::to_string(poster) + "}");
  }
  auto newest = storage.ListChat("korea", 2, 3, Soon());
  ASSERT_EQ(newest.size(), 3u);
  EXPECT_EQ(newest.front().index, kThreads - 2);
  EXPECT_EQ(newest.back().index, kThreads);
  EXPECT_TRUE(storage.ListChat("korea", kThreads, 50, Soon()).empty());
  EXPECT_TRUE(storage.ListChat("nowhere", 0, 50, Soon()).empty());
}

TEST(NameRulesTest, TableNamesAndAccountIds) {
  EXPECT_TRUE(NameRules::IsValidTableName("BT_INAPP_REGEXP"));
  EXPECT_TRUE(NameRules::IsValidTableName("bt_ad2"));
  for (const char* bad : {"", "_BT", "9BT", "BT/AD", "BT:AD", "BT AD", "..", "BT.AD"}) {
    EXPECT_FALSE(NameRules::IsValidTableName(bad)) << bad;
  }
  EXPECT_FALSE(NameRules::IsValidTableName(std::string(65, 'A')));
  EXPECT_TRUE(NameRules::IsValidUniqueId("g-1234567890"));
  EXPECT_FALSE(NameRules::IsValidUniqueId(""));
  EXPECT_FALSE(NameRules::IsValidUniqueId("has space"));
  EXPECT_FALSE(NameRules::IsValidUniqueId(std::string(129, 'a')));
}

}  // namespace
