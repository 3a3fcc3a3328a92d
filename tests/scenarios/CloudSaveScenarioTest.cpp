#include <gtest/gtest.h>

#include <string>

#include "data/DataManagerHarness.h"
#include "netlib/app/Sync.h"
#include "server/IAccountTransaction.h"
#include "server/ServerFixture.h"
#include "server/SyncConnection.h"
#include "ui/common/PopupGameService.h"

namespace game {
namespace {

using testing::DataManagerHarness;

std::string StoredSave(harness::ServerFixture& server) {
  std::string text;
  server.storage->WithAccount("acc-1", server::NoDeadline(), [&](server::IAccountTransaction& tx) {
    if (auto account = tx.Load()) text = account->data["ingames"];
  });
  return text;
}

// The road of a cloud save: the options' save button on one install sends the whole save
// to the game server, and the load button of another install (the same account, a second
// data directory) brings it back.
TEST(CloudSaveScenario, ASaveMadeOnOneInstallIsLoadedOnAnother) {
  harness::ServerFixture server(harness::AcceptingLogins());
  server.Start();

  std::string sent;
  {
    DataManagerHarness a;
    DataManager* data = a.Start();
    a.world->FindObjectOfType<PopupGameService>(true)->GameStart();
    data->all_data.user->currentGem = 42;
    data->all_data.user->stageNum = 3;
    harness::SyncConnection cloud(server.game->BaseUrl());
    ASSERT_TRUE(cloud.Connect());

    data->OnClickSave();
    sent = data->GetSaveData();
    // The save's reply (the save notice took over the sync-end hook) and the plain sync
    // after it.
    ASSERT_TRUE(harness::SyncConnection::Frames(
        [&] { return !cloud.sync->IsForceSync() && !cloud.sync->IsSendingSync(); }));
    EXPECT_TRUE(cloud.handler->exceptions.empty());
    // And then the client is quiet: nothing keeps asking the server again.
    const int posts = cloud.request->syncPosts;
    harness::SyncConnection::Frames([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(cloud.request->syncPosts, posts);
    EXPECT_NE(data->GetLastSyncTime(), engine::DateTime::MinValue);
  }
  EXPECT_EQ(StoredSave(server), sent);

  DataManagerHarness b;
  DataManager* data = b.Start();
  b.world->FindObjectOfType<PopupGameService>(true)->GameStart();
  EXPECT_EQ(data->all_data.user->currentGem, 0);
  harness::SyncConnection cloud(server.game->BaseUrl());
  ASSERT_TRUE(cloud.Connect());
  EXPECT_EQ(data->GetServerInGameData(), sent);

  data->OnClickLoad();
  EXPECT_EQ(data->all_data.user->currentGem, 42);
  EXPECT_EQ(data->stage, 3);
}

}  // namespace
}  // namespace game
