#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "engine/Services.h"
#include "engine/ServicesScope.h"
#include "engine/World.h"
#include "netlib/AppHarness.h"
#include "netlib/app/Sync.h"
#include "netlib/app/WebClient.h"
#include "netlib/client/WebException.h"
#include "netlib/sync/Controllers/AssetController.h"
#include "server/ClientHarness.h"
#include "server/IAccountTransaction.h"
#include "server/ServerFixture.h"
#include "server/TableImport.h"

using harness::RecordingHandler;
using harness::RecordingTable;

namespace {

// The real HTTP exchange, which can lose the answer of the next Sync after the server has
// handled it, as a dropped connection does.
class LossyRequest : public Pallomir::Client::HttpRequest {
 public:
  std::atomic<bool> loseNextSyncReply{false};
  std::atomic<int> syncPosts{0};

 protected:
  Answer Perform(const std::string& url, const Pallomir::Common::Bytes& data,
                 const std::vector<std::string>& headers, int timeOutMs) override {
    Answer answer = HttpRequest::Perform(url, data, headers, timeOutMs);
    if (url.ends_with("/Sync")) {
      ++syncPosts;
      if (loseNextSyncReply.exchange(false)) {
        throw Pallomir::Client::WebException(Pallomir::Client::WebExceptionStatus::Timeout,
                                             "The operation has timed out");
      }
    }
    return answer;
  }
};

server::ServerOptions AcceptingLogins() {
  server::ServerOptions options;
  options.checkLogin = [](const App::LoginData&, std::string_view) {
    return std::optional<std::string>();
  };
  return options;
}

// One install of the game: its own world and sync component over the current data
// directory, connected to the server as the client builder connects it.
struct Install {
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
  RecordingTable table;
  LossyRequest* request = new LossyRequest;
  App::Sync* sync = nullptr;
  int ends = 0;
  int creates = 0;
  std::vector<engine::ScopedSubscription> held;

  explicit Install(const std::string& url) {
    sync = App::Sync::getInstance();
    App::SyncParts parts;
    parts.request.reset(request);
    parts.table = &table;
    sync->Init("live/datas/", "acc-1", harness::DeskLogin(), handler, nullptr, std::move(parts));
    held.emplace_back(sync->OnSyncEnd.Add([this] { ++ends; }));
    held.emplace_back(sync->OnCreateCompleted.Add([this] { ++creates; }));
    sync->Client()->SetUpdateTickByMs(1);
    sync->Client()->Setting(url, false, false, Pallomir::Client::HttpRequest::kJsonContentType,
                            30000);
  }
  ~Install() {
    held.clear();
    world.reset();
  }

  bool Frames(const std::function<bool()>& done) {
    return harness::WaitFor(
        done, [this] { world->Tick(); }, std::chrono::seconds(30));
  }
  // The table check, whose completion sends the first Sync with the login.
  void Connect() {
    table.SendVersionCheckSimple();
    ASSERT_TRUE(Frames([this] { return sync->IsLoginCompleted(); })) << "no login";
    ASSERT_TRUE(Frames([this] { return !sync->IsSendingSync(); }));
  }
  // One sync of whatever the journal holds, to its end.
  void SyncNow() {
    const int before = ends;
    ASSERT_TRUE(Frames([this] { return !sync->IsSendingSync(); }));
    sync->ManualSync(false, true);
    ASSERT_TRUE(Frames([&] { return ends > before && !sync->IsSendingSync(); })) << "no reply";
  }
};

struct CloudSave : ::testing::Test {
  engine::testing::ServicesScope services;
  harness::ServerFixture server{AcceptingLogins()};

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
  device->Connect();
  EXPECT_EQ(device->creates, 1);
  EXPECT_GE(device->sync->User()->UID(), 1);
  EXPECT_EQ(Stored().uid, device->sync->User()->UID());

  for (int batch = 0; batch < 4; ++batch) {
    for (int i = 0; i < 250; ++i) {
      device->sync->User()->UpdateAssetByClient(1, 1, "play " + std::to_string(batch * 250 + i));
    }
    device->SyncNow();
  }
  EXPECT_EQ(device->sync->User()->Asset->GetCount(1), 1000);
  EXPECT_EQ(Gems(), 1000);
  EXPECT_EQ(device->sync->User()->Info().LastSyncIndex, Stored().lastSyncIndex);
  EXPECT_FALSE(device->sync->User()->Sync->Any());
  EXPECT_TRUE(device->handler->syncFails.empty());
}

TEST_F(CloudSave, ABatchResentAfterALostReplyIsAppliedZeroMoreTimes) {
  auto device = Launch();
  device->Connect();
  for (int i = 0; i < 50; ++i) device->sync->User()->UpdateAssetByClient(1, 1, std::to_string(i));
  // The first new entry went out at once; the rest wait for the next sync.
  ASSERT_TRUE(device->Frames([&] { return !device->sync->IsSendingSync(); }));
  const int posts = device->request->syncPosts;
  device->request->loseNextSyncReply = true;
  device->SyncNow();
  // Posted twice: the lost one and the client's re-send of the same body.
  EXPECT_EQ(device->request->syncPosts - posts, 2);
  EXPECT_EQ(Gems(), 50);
  EXPECT_EQ(device->sync->User()->Info().LastSyncIndex, Stored().lastSyncIndex);
  EXPECT_TRUE(device->handler->exceptions.empty());
}

TEST_F(CloudSave, ASaveOnOneDeviceIsLoadedOnAnother) {
  const std::string save = R"({"user":{"LN":2,"SN":3,"CN":"12a"},"option":{"LG":"English"}})";
  {
    auto a = Launch();
    a->Connect();
    a->sync->OnSyncInGameData = [&] { return save; };
    const int before = a->ends;
    a->sync->ForceSync(false, false);
    // The save's reply and the plain sync after it.
    ASSERT_TRUE(a->Frames([&] { return a->ends == before + 2 && !a->sync->IsSendingSync(); }));
  }
  EXPECT_EQ(Stored().data.at("ingames"), save);

  // A second install: another data directory, the same account.
  harness::TempDir other;
  engine::Services::SetDataDirectory(other.Path());
  auto b = Launch();
  EXPECT_EQ(b->sync->InGameData(), std::nullopt);
  b->Connect();
  EXPECT_EQ(b->sync->InGameData(), save);
  EXPECT_EQ(b->sync->User()->UID(), Stored().uid);
  // Joining an account is no new account: no new-account rewards.
  EXPECT_EQ(b->creates, 0);
}

}  // namespace
