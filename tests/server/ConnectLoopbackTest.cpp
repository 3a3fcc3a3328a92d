#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/FakeDevice.h"
#include "engine/Services.h"
#include "engine/ServicesScope.h"
#include "engine/World.h"
#include "netlib/AppHarness.h"
#include "netlib/ConnectHarness.h"
#include "netlib/app/ChatSync.h"
#include "netlib/app/Client.h"
#include "netlib/app/NetClientBuilder.h"
#include "netlib/app/StringChannelProvider.h"
#include "netlib/app/WebClient.h"
#include "netlib/client/HttpRequest.h"
#include "netlib/client/WebException.h"
#include "netlib/common/CustomJson.h"
#include "netlib/sync/Controllers/AssetController.h"
#include "server/ClientHarness.h"
#include "server/IAccountTransaction.h"
#include "server/IdToken.h"
#include "server/LoginVerifier.h"
#include "server/ServerFixture.h"
#include "server/SigningKey.h"
#include "server/TableImport.h"

using Reason = NetClient::Client::RequestNickNameReason;

namespace {

using harness::FaultOf;
using harness::Propose;

// A game server that checks sign-in tokens, as a live one does, with the key of an
// identity service this test stands in for.
server::ServerOptions CheckingLogins(const server::SigningKey& key) {
  server::ServerOptions options;
  options.loginVerifier = std::make_shared<server::LoginVerifier>(
      server::SigningKey::FromPublicPem(key.PublicPem()),
      server::TokenRules{std::string(server::TokenDefaults::kIssuer),
                         std::string(server::TokenDefaults::kAudience)});
  return options;
}

// One start of the game on this machine: a world with its sync component, built and
// connected through the client builder for `account`, on the real wire form.
struct Launch {
  // Outlives the sync component, which lets go of it when the world goes.
  std::unique_ptr<harness::RecordingTable> table = std::make_unique<harness::RecordingTable>();
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  std::shared_ptr<harness::RecordingHandler> handler =
      std::make_shared<harness::RecordingHandler>();
  std::unique_ptr<NetClient::Client> client;
  std::vector<Reason> asked;
  int creates = 0;
  engine::ScopedSubscription created;

  // `request` replaces the HTTP exchange; the real one when null.
  Launch(const std::string& url, const std::string& account, const std::string& token,
         std::unique_ptr<Pallomir::Client::HttpRequest> request = nullptr) {
    App::SyncParts parts;
    parts.table = table.get();
    parts.request = std::move(request);
    NetClient::NetClientBuilder builder(url, "1.2.0", account,
                                        NetClient::ServerEnvironment::Live());
    builder.UseServerEventHandler(handler).UseIdToken(token).UseSyncParts(std::move(parts));
    client = builder.Build();
    client->GetSync()->Client()->SetUpdateTickByMs(1);
    created = client->GetSync()->OnCreateCompleted.Add([this] { ++creates; });
  }
  ~Launch() {
    created.Reset();
    client.reset();
    world.reset();
  }
  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;

  App::Sync& Sync() const { return *client->GetSync(); }

  // The game's answer to the nickname question: its user id first, then fresh names.
  engine::Task<> Connect(const std::string& firstProposal) {
    return client->ConnectAsync([this, firstProposal](Reason reason) {
      asked.push_back(reason);
      return Propose(reason == Reason::NewAccount ? firstProposal
                                                  : "Spare_" + std::to_string(asked.size()));
    });
  }
  // Frames, a millisecond of game time each, until the task ends.
  bool Finish(const engine::Task<>& task) {
    world->GetClock().SetFrameDelta(0.001);
    return harness::WaitFor([&] { return task.IsDone(); }, [this] { world->Tick(); },
                            std::chrono::seconds(30));
  }
};

struct ConnectLoopback : ::testing::Test {
  engine::testing::ServicesScope services;
  server::SigningKey key = server::SigningKey::Generate();
  harness::ServerFixture server{CheckingLogins(key)};
  std::shared_ptr<engine::FakeDevice> device = std::make_shared<engine::FakeDevice>();

  void SetUp() override {
    engine::Services::SetDevice(device);
    ASSERT_NO_THROW(server.Start()) << "the game server could not start on loopback";
  }
  std::string TokenFor(const std::string& account) const {
    const int64_t now = server::IdToken::UnixNow();
    return server::IdToken::Issue(nlohmann::json{{"iss", server::TokenDefaults::kIssuer},
                                                 {"aud", server::TokenDefaults::kAudience},
                                                 {"sub", account},
                                                 {"iat", now},
                                                 {"exp", now + 3600}},
                                  key);
  }
  std::unique_ptr<Launch> Start(const std::string& account) {
    return std::make_unique<Launch>(server.game->BaseUrl(), account, TokenFor(account));
  }
  // One start of the game that connects `account` and ends.
  ::testing::AssertionResult PlayOnce(const std::string& account) {
    auto launch = Start(account);
    auto task = launch->Connect(account);
    if (!launch->Finish(task)) return ::testing::AssertionFailure() << "the connect never ended";
    if (task.IsFaulted()) return ::testing::AssertionFailure() << FaultOf(task);
    return ::testing::AssertionSuccess();
  }
  std::optional<std::string> NickOnServer(const std::string& account) {
    return server.storage->FindNickName(account, server::NoDeadline());
  }
  server::AccountRecord Stored(const std::string& account) {
    server::AccountRecord record;
    server.storage->WithAccount(account, server::NoDeadline(),
                                [&](server::IAccountTransaction& tx) {
                                  if (auto stored = tx.Load()) record = std::move(*stored);
                                });
    return record;
  }
  int64_t AssetOnServer(const std::string& account, int32_t asset) {
    const auto data = Stored(account).data;
    AppSync::Controllers::AssetController assets("assets");
    if (auto it = data.find("assets"); it != data.end()) assets.Deserialize(it->second);
    return assets.GetCount(asset);
  }
  // The gem the journal tests buy, known to the server's rules.
  void SellGems() {
    server::TableImport::Import(*server.storage, "BT_ASSET", R"([{"id":1,"name":"gem"}])");
  }
};

TEST_F(ConnectLoopback, ANewPlayersFirstConnectNegotiatesANameCreatesTheAccountAndLogsIn) {
  {
    auto first = Start("google-uid-1");
    auto task = first->Connect("google-uid-1");
    ASSERT_TRUE(first->Finish(task)) << "the connect never ended";
    ASSERT_FALSE(task.IsFaulted()) << FaultOf(task);
    EXPECT_EQ(first->asked, std::vector<Reason>{Reason::NewAccount});
    EXPECT_EQ(first->creates, 1);
    EXPECT_GE(first->Sync().User()->UID(), 1);
    EXPECT_TRUE(first->Sync().IsLoginCompleted());
    EXPECT_TRUE(first->handler->exceptions.empty());
    EXPECT_TRUE(first->handler->globalErrors.empty());
  }
  EXPECT_EQ(NickOnServer("google-uid-1"), "google-uid-1");

  // A second player proposing the same name is told it is taken and asked again.
  auto second = Start("google-uid-2");
  auto task = second->Connect("google-uid-1");
  ASSERT_TRUE(second->Finish(task)) << "the connect never ended";
  ASSERT_FALSE(task.IsFaulted()) << FaultOf(task);
  EXPECT_EQ(second->asked, (std::vector<Reason>{Reason::NewAccount, Reason::Used}));
  EXPECT_EQ(NickOnServer("google-uid-2"), "Spare_2");
  EXPECT_NE(second->Sync().User()->UID(), 0);
}

TEST_F(ConnectLoopback, AReconnectFindsTheNameAndLogsInToTheSameAccount) {
  int64_t uid = 0;
  {
    auto first = Start("google-uid-1");
    auto task = first->Connect("google-uid-1");
    ASSERT_TRUE(first->Finish(task));
    ASSERT_FALSE(task.IsFaulted()) << FaultOf(task);
    uid = first->Sync().User()->UID();
  }
  // The game starts again over the same data directory.
  auto again = Start("google-uid-1");
  auto task = again->Connect("google-uid-1");
  ASSERT_TRUE(again->Finish(task)) << "the reconnect never ended";
  ASSERT_FALSE(task.IsFaulted()) << FaultOf(task);
  EXPECT_TRUE(again->asked.empty()) << "a known account was asked for a name";
  EXPECT_EQ(again->creates, 0);
  EXPECT_EQ(again->Sync().User()->UID(), uid);
  EXPECT_EQ(again->Sync().GetLoginData().NickName, "google-uid-1");
  EXPECT_EQ(again->table->simpleChecks, 1);
}

TEST_F(ConnectLoopback, ALoginWithoutAGenuineTokenIsRefusedAndTheConnectFailsInTime) {
  auto intruder =
      std::make_unique<Launch>(server.game->BaseUrl(), "google-uid-1", TokenFor("google-uid-9"));
  auto task = intruder->Connect("google-uid-1");
  ASSERT_TRUE(harness::WaitFor([&] { return !intruder->handler->globalErrors.empty(); },
                               [&] { intruder->world->Tick(); }))
      << "the server never answered the login";
  intruder->world->GetClock().SetFrameDelta(1.0 / 60.0);
  intruder->world->Advance(61);
  ASSERT_TRUE(task.IsDone());
  EXPECT_TRUE(task.IsFaulted());
  EXPECT_EQ(intruder->Sync().User()->UID(), 0);
  EXPECT_EQ(NickOnServer("google-uid-1"), std::nullopt);
}

// The game's side of a chat line.
struct Line {
  std::string text;
  template <class V>
  void Fields(V& v) {
    v("t", text);
  }
};

// Frames of a tenth of a second, the chat asked to poll each one, until `done`.
bool Chat(Launch& launch, App::ChatSync& chat, const std::function<bool()>& done) {
  launch.world->GetClock().SetFrameDelta(0.1);
  return harness::WaitFor(done, [&] {
    launch.world->Tick();
    chat.Update();
  });
}

TEST_F(ConnectLoopback, SignedInPlayersChatThroughTheServer) {
  {
    auto mia = Start("google-uid-1");
    auto task = mia->Connect("google-uid-1");
    ASSERT_TRUE(mia->Finish(task));
    ASSERT_FALSE(task.IsFaulted()) << FaultOf(task);
    App::ChatSync chat(std::make_shared<NetClient::StringChannelProvider>("korea"));
    chat.UpdateChannel();
    chat.SetState(App::ChatRoomState::Entered);
    chat.ChatMessage(Line{"hello"});
    // The accepted post brings the list, and her own line in it, at the next poll.
    ASSERT_TRUE(Chat(*mia, chat, [&] { return chat.LastIndex("korea") == 1; }));
    EXPECT_TRUE(mia->handler->globalErrors.empty());
  }
  auto leo = Start("google-uid-2");
  auto task = leo->Connect("google-uid-2");
  ASSERT_TRUE(leo->Finish(task));
  ASSERT_FALSE(task.IsFaulted()) << FaultOf(task);
  App::ChatSync chat(std::make_shared<NetClient::StringChannelProvider>("korea"));
  std::vector<App::ChatData> heard;
  auto listening = chat.OnChatList.Add([&](const std::vector<App::ChatData>& datas) {
    heard.insert(heard.end(), datas.begin(), datas.end());
  });
  chat.UpdateChannel();
  chat.SetState(App::ChatRoomState::View);
  ASSERT_TRUE(Chat(*leo, chat, [&] { return !heard.empty(); }));
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].Index, 1);
  EXPECT_EQ(heard[0].Country, "korea");
  EXPECT_EQ(Pallomir::Common::CustomJson::DeserializeObject<Line>(heard[0].Chat.value_or("")).text,
            "hello");
}

// Hands every exchange to the server; the first Sync's answer is lost after `between` ran
// (the server going down and coming back), as when the connection breaks before it arrives.
class LoseFirstSyncAnswer : public Pallomir::Client::HttpRequest {
 public:
  explicit LoseFirstSyncAnswer(std::function<void()> between) : between_(std::move(between)) {}

 protected:
  Answer Perform(const std::string& url, const Pallomir::Common::Bytes& data,
                 const std::vector<std::string>& headers, int timeOutMs) override {
    Answer answer = HttpRequest::Perform(url, data, headers, timeOutMs);
    if (url.ends_with("/Sync") && !lost_.exchange(true)) {
      between_();
      throw Pallomir::Client::WebException(Pallomir::Client::WebExceptionStatus::ReceiveFailure,
                                           "the connection broke");
    }
    return answer;
  }

 private:
  std::function<void()> between_;
  std::atomic<bool> lost_{false};
};

TEST_F(ConnectLoopback, AServerRestartDuringTheLoginIsRetriedAndTheJournalAppliedOnce) {
  SellGems();
  ASSERT_TRUE(PlayOnce("google-uid-1"));
  // The game starts again with a gem bought offline waiting in its journal. The server
  // applies the login's journal, goes down before its answer arrives and comes back.
  auto again =
      std::make_unique<Launch>(server.game->BaseUrl(), "google-uid-1", TokenFor("google-uid-1"),
                               std::make_unique<LoseFirstSyncAnswer>([this] { server.Restart(); }));
  again->Sync().User()->UpdateAssetByClient(1, 5, "gem");
  auto task = again->Connect("google-uid-1");
  ASSERT_TRUE(again->Finish(task)) << "the connect never ended";
  ASSERT_FALSE(task.IsFaulted()) << FaultOf(task);
  EXPECT_EQ(server.restarts, 1);
  EXPECT_EQ(AssetOnServer("google-uid-1", 1), 5) << "the re-sent journal was applied again";
  // The client counts its journal confirmed as far as the server took it.
  EXPECT_GE(again->Sync().User()->Info().LastSyncIndex, 1);
  EXPECT_EQ(again->Sync().User()->Info().LastSyncIndex, Stored("google-uid-1").lastSyncIndex);
}

TEST_F(ConnectLoopback, AConnectToAServerThatIsDownFailsKeepsTheJournalAndWorksOnceItIsBack) {
  SellGems();
  ASSERT_TRUE(PlayOnce("google-uid-1"));
  const int port = server.game->Port();
  server.game->Stop();
  {
    auto offline = Start("google-uid-1");
    offline->Sync().User()->UpdateAssetByClient(1, 5, "gem");
    offline->Sync().Save();
    auto task = offline->Connect("google-uid-1");
    ASSERT_TRUE(harness::WaitFor([&] { return !offline->handler->logicErrors.empty(); },
                                 [&] { offline->world->Tick(); }))
        << "the client never gave up on the server";
    EXPECT_EQ(offline->handler->logicErrors.front(),
              static_cast<int32_t>(AppSync::ErrorType::NETWORK_CONNECT_FAIL));
    offline->world->GetClock().SetFrameDelta(1.0 / 60.0);
    offline->world->Advance(61);
    ASSERT_TRUE(task.IsDone());
    EXPECT_NE(FaultOf(task).find("connect: "), std::string::npos) << FaultOf(task);
    EXPECT_EQ(offline->Sync().User()->Sync->Count(), 1u);
  }
  server.Restart(port);
  auto back = Start("google-uid-1");
  auto task = back->Connect("google-uid-1");
  ASSERT_TRUE(back->Finish(task)) << "the connect never ended";
  ASSERT_FALSE(task.IsFaulted()) << FaultOf(task);
  EXPECT_EQ(AssetOnServer("google-uid-1", 1), 5);
}

// A server of another kind on the game server's address: whatever it answers, the
// connect fails with its own error, the host hears why, the game keeps its data and plays
// on, and a later connect to the game server completes with what was played meanwhile.
TEST_F(ConnectLoopback, AServerThatAnswersGarbageFailsTheConnectAndTheGameGoesOnOffline) {
  struct Case {
    const char* name;
    int status;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"text that is no wire form", 200, "%%% not for you %%%"},
      {"the wire form of the wrong record", 200,
       server::GameServer::EncodeReply(R"({"NickName":[1,2],"_E":"zero"})", false)},
      {"an empty answer", 200, ""},
      {"an HTTP error", 500, "Internal Server Error"},
  };
  SellGems();
  int64_t bought = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    httplib::Server other;
    other.Post(R"(/api/.*)", [&c](const httplib::Request&, httplib::Response& res) {
      res.status = c.status;
      res.set_content(c.body, "text/plain");
    });
    const int port = other.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0) << "no loopback port for the other server";
    std::thread serving([&] { other.listen_after_bind(); });
    {
      auto launch = std::make_unique<Launch>("http://127.0.0.1:" + std::to_string(port) + "/api",
                                             "google-uid-1", TokenFor("google-uid-1"));
      auto task = launch->Connect("google-uid-1");
      auto heard = [&] {
        const auto& h = *launch->handler;
        return !h.exceptions.empty() || !h.globalErrors.empty() || !h.logicErrors.empty();
      };
      EXPECT_TRUE(harness::WaitFor(heard, [&] { launch->world->Tick(); }))
          << "the host was never told";
      launch->world->GetClock().SetFrameDelta(1.0 / 60.0);
      launch->world->Advance(61);
      ASSERT_TRUE(task.IsDone());
      EXPECT_NE(FaultOf(task).find("connect: "), std::string::npos) << FaultOf(task);
      EXPECT_TRUE(launch->asked.empty()) << "an unreadable answer passed for a new account";
      // Offline, the game goes on: what the player buys is journalled and kept.
      launch->Sync().User()->UpdateAssetByClient(1, 5, "gem");
      launch->Sync().Save();
      bought += 5;
      EXPECT_EQ(launch->Sync().User()->Sync->Count(), static_cast<size_t>(bought / 5));
    }
    other.stop();
    serving.join();
  }
  auto back = Start("google-uid-1");
  auto task = back->Connect("google-uid-1");
  ASSERT_TRUE(back->Finish(task)) << "the connect never ended";
  ASSERT_FALSE(task.IsFaulted()) << FaultOf(task);
  EXPECT_EQ(back->asked, std::vector<Reason>{Reason::NewAccount});
  EXPECT_EQ(AssetOnServer("google-uid-1", 1), bought);
}

}  // namespace
