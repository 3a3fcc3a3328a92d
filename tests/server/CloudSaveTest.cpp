#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Services.h"
#include "engine/ServicesScope.h"
#include "engine/World.h"
#include "netlib/sync/Controllers/AssetController.h"
#include "server/IAccountTransaction.h"
#include "server/ServerFixture.h"
#include "server/SyncConnection.h"
#include "server/TableImport.h"

namespace {

// One install of the game: a world of its own with its sync component on the server.
struct Install {
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  harness::SyncConnection connection;
  App::Sync* sync = connection.sync;

  explicit Install(const std::string& url) : connection(url) {}
};

struct CloudSave : ::testing::Test {
  engine::testing::ServicesScope services;
  harness::ServerFixture server{harness::AcceptingLogins()};

  void SetUp() override {
    server::TableImport::Import(*server.storage, "BT_ASSET", R"([{"id":1,"name":"gem"}])");
    server.Start();
  }
  std::unique_ptr<Install> Launch() { return std::make_unique<Install>(server.game->BaseUrl()); }

  server::AccountRecord Stored() {
    std::optional<server::AccountRecord> out;
    server.storage->WithAccount("acc-1", server::NoDeadline(),
                                [&](server::IAccountTransaction& tx) { out = tx.Load(); });
    EXPECT_TRUE(out) << "no account on the server";
    return out.value_or(server::AccountRecord{});
  }
  int64_t Gems() {
    AppSync::Controllers::AssetController assets("assets");
    assets.Deserialize(Stored().data.at("assets"));
    return assets.GetCount(1);
  }
};

TEST_F(CloudSave, ANewAccountSyncsAThousandEntriesInBatchesEachAppliedOnce) {
  auto device = Launch();
  ASSERT_TRUE(device->connection.Connect());
  EXPECT_EQ(device->connection.creates, 1);
  EXPECT_GE(device->sync->User()->UID(), 1);
  EXPECT_EQ(Stored().uid, device->sync->User()->UID());

  for (int batch = 0; batch < 4; ++batch) {
    for (int i = 0; i < 250; ++i) {
      device->sync->User()->UpdateAssetByClient(1, 1, "play " + std::to_string(batch * 250 + i));
    }
    ASSERT_TRUE(device->connection.SyncNow());
  }
  EXPECT_EQ(device->sync->User()->Asset->GetCount(1), 1000);
  EXPECT_EQ(Gems(), 1000);
  EXPECT_EQ(device->sync->User()->Info().LastSyncIndex, Stored().lastSyncIndex);
  EXPECT_FALSE(device->sync->User()->Sync->Any());
  EXPECT_TRUE(device->connection.handler->syncFails.empty());
}

TEST_F(CloudSave, ABatchResentAfterALostReplyIsAppliedZeroMoreTimes) {
  auto device = Launch();
  ASSERT_TRUE(device->connection.Connect());
  for (int i = 0; i < 50; ++i) device->sync->User()->UpdateAssetByClient(1, 1, std::to_string(i));
  // The first new entry went out at once; the rest wait for the next sync.
  ASSERT_TRUE(harness::SyncConnection::Frames([&] { return !device->sync->IsSendingSync(); }));
  const int posts = device->connection.request->syncPosts;
  device->connection.request->loseNextSyncReply = true;
  ASSERT_TRUE(device->connection.SyncNow());
  // Posted twice: the lost one and the client's re-send of the same body.
  EXPECT_EQ(device->connection.request->syncPosts - posts, 2);
  EXPECT_EQ(Gems(), 50);
  EXPECT_EQ(device->sync->User()->Info().LastSyncIndex, Stored().lastSyncIndex);
  EXPECT_TRUE(device->connection.handler->exceptions.empty());
}

TEST_F(CloudSave, ASaveOnOneDeviceIsLoadedOnAnother) {
  const std::string save = R"({"user":{"LN":2,"SN":3,"CN":"12a"},"option":{"LG":"English"}})";
  {
    auto a = Launch();
    ASSERT_TRUE(a->connection.Connect());
    a->sync->OnSyncInGameData = [&] { return save; };
    const int before = a->connection.ends;
    a->sync->ForceSync(false, false);
    // The save's reply and the plain sync after it.
    ASSERT_TRUE(harness::SyncConnection::Frames(
        [&] { return a->connection.ends == before + 2 && !a->sync->IsSendingSync(); }));
  }
  EXPECT_EQ(Stored().data.at("ingames"), save);

  // A second install: another data directory, the same account.
  harness::TempDir other;
  engine::Services::SetDataDirectory(other.Path());
  auto b = Launch();
  EXPECT_EQ(b->sync->InGameData(), std::nullopt);
  ASSERT_TRUE(b->connection.Connect());
  EXPECT_EQ(b->sync->InGameData(), save);
  EXPECT_EQ(b->sync->User()->UID(), Stored().uid);
  // Joining an account is no new account: no new-account rewards.
  EXPECT_EQ(b->connection.creates, 0);
}

}  // namespace
