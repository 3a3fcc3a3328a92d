#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "netlib/sync/Controllers/AssetController.h"
#include "netlib/sync/Messages/UpdateAssetByClientMessage.h"
#include "server/IAccountTransaction.h"
#include "server/ServerProcess.h"
#include "server/StorageBackends.h"
#include "server/SyncPoster.h"
#include "server/TableImport.h"

#ifdef ORVESSA_SERVER_EXE

namespace {

using AppSync::Messages::SyncFlag;

// Journal entry `id` of the account: one more gem. Every client sends the same text under
// the same index, as re-sends of one journal do.
AppSync::Messages::SyncMessage Gem(int64_t id) {
  AppSync::Messages::UpdateAssetByClientMessage change;
  change.Asset.Id = 1;
  change.Asset.Update = 1;
  change.Desc = "play " + std::to_string(id);
  AppSync::Messages::SyncMessage entry;
  entry.Id = id;
  entry.Type = AppSync::Messages::SyncType::UpdateAssetByClient;
  entry.Json = Pallomir::Common::CustomJson::SerializeObject(change);
  return entry;
}

App::SyncRequest Request(int64_t uid, SyncFlag flags) {
  App::SyncRequest request;
  request.UniqueId = "acc-1";
  request.UID = uid;
  request.SyncFlag.AddFlag(flags);
  request.Login.OS = "android";
  request.Login.Version = "1.2.0";
  return request;
}

// Any process answers any request: the account made on one server is served by both, and
// its journal, sent by many clients at once in different orders and sent again to the
// other server, is applied once per entry.
TEST(SharedDatabase, TwoServerProcessesApplyEachEntryOfOneAccountOnceFromManyClients) {
  harness::PostgresBackend db;
  server::TableImport::Import(*db.Open(), "BT_ASSET", R"([{"id":1,"name":"gem"}])");
  const std::vector<std::string> flags{"--db", db.Uri(), "--dev-skip-token-check"};
  harness::ServerProcess servers[] = {{ORVESSA_SERVER_EXE, flags}, {ORVESSA_SERVER_EXE, flags}};

  auto created =
      harness::SyncPoster(servers[0].Port()).Post(Request(0, SyncFlag::Login | SyncFlag::Create));
  ASSERT_TRUE(created && created->ErrorCode == 0 && created->AuthToken) << servers[0].Output();
  const int64_t uid = created->UID;
  const std::string token = *created->AuthToken;

  constexpr int kClients = 32;
  constexpr int64_t kEntries = 128;
  constexpr size_t kBatch = 16;
  std::atomic<int> failed{0};
  std::atomic<int> refused{0};
  std::atomic<int> posts[2] = {0, 0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      std::vector<int64_t> order(kEntries);
      std::iota(order.begin(), order.end(), 1);
      std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(c)));
      harness::SyncPoster posters[] = {harness::SyncPoster(servers[0].Port()),
                                       harness::SyncPoster(servers[1].Port())};
      for (size_t from = 0; from < order.size(); from += kBatch) {
        auto request = Request(uid, SyncFlag::None);
        for (size_t i = from; i < std::min(order.size(), from + kBatch); ++i) {
          request.Messages.push_back(Gem(order[i]));
        }
        // Every other batch goes again to the other server, as after a lost reply.
        const int sends = (from / kBatch) % 2 ? 2 : 1;
        for (int s = 0; s < sends; ++s) {
          const size_t server = (static_cast<size_t>(c) + from / kBatch + s) % 2;
          ++posts[server];
          auto reply = posters[server].Post(request, token);
          if (!reply || reply->ErrorCode != 0) {
            ++failed;
          } else if (!reply->SyncFailMessages.empty()) {
            ++refused;
          }
        }
      }
    });
  }
  for (auto& t : clients) t.join();
  EXPECT_EQ(failed.load(), 0) << servers[0].Output() << servers[1].Output();
  EXPECT_EQ(refused.load(), 0);
  EXPECT_GT(posts[0].load(), 0);
  EXPECT_GT(posts[1].load(), 0);

  std::optional<server::AccountRecord> stored;
  db.Open()->WithAccount("acc-1", server::NoDeadline(),
                         [&](server::IAccountTransaction& tx) { stored = tx.Load(); });
  ASSERT_TRUE(stored);
  AppSync::Controllers::AssetController assets("assets");
  assets.Deserialize(stored->data.at("assets"));
  EXPECT_EQ(assets.GetCount(1), kEntries);
  EXPECT_EQ(stored->lastSyncIndex, kEntries);
  EXPECT_EQ(db.Admin()->Run("SELECT COUNT(*) FROM journal").Int(0, 0), kEntries);
}

}  // namespace

#endif
