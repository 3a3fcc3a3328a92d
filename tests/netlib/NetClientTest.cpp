#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/FakeDevice.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/ServicesScope.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "netlib/AppHarness.h"
#include "netlib/ConnectHarness.h"
#include "netlib/app/ChatSync.h"
#include "netlib/app/Client.h"
#include "netlib/app/ConnectException.h"
#include "netlib/app/NetClientBuilder.h"
#include "netlib/app/PassNickNameValidator.h"
#include "netlib/app/ServerEventLogHandler.h"
#include "netlib/app/StringChannelProvider.h"
#include "netlib/app/WebClient.h"
#include "netlib/common/CustomJson.h"
#include "server/ClientHarness.h"

using AppSync::Messages::SyncFlag;
using NetClient::Client;
using Pallomir::Common::CustomJson;
using Reason = NetClient::Client::RequestNickNameReason;

namespace {

using harness::CheckUp;
using harness::FaultOf;
using harness::Propose;
using harness::SyncReply;

std::string NewAccountReply() {
  return SyncReply(SyncFlag::Create | SyncFlag::Login, [](App::SyncNotify& r) {
    r.UserData = std::make_shared<AppSync::Datas::UserData>();
    r.UserData->UID = 7;
  });
}

// A game server in a script: each command answers from its own queue, then with its
// fallback. Posts are noted by command.
class ScriptedServer : public Pallomir::Client::HttpRequest {
 public:
  struct Post {
    std::string command;
    std::string body;
  };

  void Answer(const std::string& command, std::string body) {
    std::lock_guard lock(mutex_);
    queued_[command].push_back(std::move(body));
  }
  std::vector<Post> Posts() {
    std::lock_guard lock(mutex_);
    return posts_;
  }
  std::vector<std::string> Bodies(const std::string& command) {
    std::vector<std::string> out;
    for (const auto& p : Posts()) {
      if (p.command == command) out.push_back(p.body);
    }
    return out;
  }
  std::vector<std::string> Commands() {
    std::vector<std::string> out;
    for (const auto& p : Posts()) out.push_back(p.command);
    return out;
  }

 protected:
  HttpRequest::Answer Perform(const std::string& url, const Pallomir::Common::Bytes& data,
                              const std::vector<std::string>&, int) override {
    const std::string command = url.substr(url.rfind('/') + 1);
    std::string body;
    {
      std::lock_guard lock(mutex_);
      posts_.push_back({command, std::string(data.begin(), data.end())});
      auto& queue = queued_[command];
      if (!queue.empty()) {
        body = std::move(queue.front());
        queue.pop_front();
      } else {
        body = Fallback(command);
      }
    }
    HttpRequest::Answer a;
    a.status = 200;
    a.body = Pallomir::Common::ToBytes(body);
    return a;
  }

 private:
  static std::string Fallback(const std::string& command) {
    if (command == "FindNickName") return R"({"NickName":"Chef_Mia"})";
    if (command == "CheckNickName") return R"({"IsUsed":false})";
    if (command == "Sync") return NewAccountReply();
    // An empty server: no tables, so the check completes at once.
    return "{}";
  }

  std::mutex mutex_;
  std::map<std::string, std::deque<std::string>> queued_;
  std::vector<Post> posts_;
};

// Refuses what starts with "bad".
class PickyValidator : public NetClient::INickNameValidator {
 public:
  bool OnValidate(const std::string& nickName) override { return !nickName.starts_with("bad"); }
};

struct NetClientTest : ::testing::Test {
  engine::testing::ServicesScope services;
  std::shared_ptr<engine::FakeDevice> device = std::make_shared<engine::FakeDevice>();
  // One set a build, so no build finds its tables loaded by an earlier one. They outlive
  // the world, whose sync component lets go of them when it is destroyed.
  std::vector<std::unique_ptr<harness::RecordingTable>> tables;
  engine::World world;
  engine::LogCapture log;
  std::shared_ptr<harness::RecordingHandler> handler =
      std::make_shared<harness::RecordingHandler>();
  ScriptedServer* server = nullptr;
  std::vector<Reason> asked;
  std::deque<std::string> proposals;

  NetClientTest() {
    device->model = "Desk";
    engine::Services::SetDevice(device);
  }

  // Fresh tables unless `table` is given (tables an earlier build loaded).
  NetClient::NetClientBuilder Builder(const std::string& uniqueId = "acc-1",
                                      harness::RecordingTable* table = nullptr) {
    server = new ScriptedServer;
    App::SyncParts parts;
    parts.request.reset(server);
    parts.table = table != nullptr
                      ? table
                      : tables.emplace_back(std::make_unique<harness::RecordingTable>()).get();
    NetClient::NetClientBuilder builder("http://game.test/api", "1.2.0", uniqueId,
                                        NetClient::ServerEnvironment::Dev());
    builder.UseServerEventHandler(handler).UseIdToken("token-1").UseSyncParts(std::move(parts));
    return builder;
  }
  // A builder made by Builder(), with or without more options.
  template <class B>
  std::unique_ptr<Client> Build(B&& builder) {
    auto client = builder.Build();
    client->GetSync()->Client()->SetUpdateTickByMs(1);
    return client;
  }
  engine::Task<> Connect(Client& client) {
    return client.ConnectAsync([this](Reason reason) {
      asked.push_back(reason);
      std::string next = proposals.empty() ? std::string("Spare_1") : proposals.front();
      if (!proposals.empty()) proposals.pop_front();
      return Propose(next);
    });
  }

  // Frames until `done`, a millisecond of simulated time each, so waiting on the network
  // moves the connect's time-outs as little as possible.
  bool Frames(const std::function<bool()>& done) {
    world.GetClock().SetFrameDelta(0.001);
    bool ok = harness::WaitFor(done, [this] { world.Tick(); });
    world.GetClock().SetFrameDelta(1.0 / 60.0);
    return ok;
  }
  void Settle() {
    world.GetClock().SetFrameDelta(0.001);
    harness::WaitFor([] { return false; }, [this] { world.Tick(); },
                     std::chrono::milliseconds(100));
    world.GetClock().SetFrameDelta(1.0 / 60.0);
  }
  bool Finished(const engine::Task<>& task) {
    return Frames([&] { return task.IsDone(); });
  }
  std::vector<App::SyncRequest> Syncs() {
    std::vector<App::SyncRequest> out;
    for (const auto& body : server->Bodies("Sync")) {
      out.push_back(CustomJson::DeserializeObject<App::SyncRequest>(body));
    }
    return out;
  }
  std::vector<std::string> Checked() {
    std::vector<std::string> out;
    for (const auto& body : server->Bodies("CheckNickName")) {
      out.push_back(CustomJson::DeserializeObject<App::CheckNickNameRequest>(body).NickName);
    }
    return out;
  }
};

TEST_F(NetClientTest,
       ABuilderWithoutOptionsGivesTheLogHandlerTheAcceptAllValidatorAndItsDirectory) {
  struct Case {
    NetClient::ServerEnvironment env;
    const char* directory;
  };
  for (const Case& c : {Case{NetClient::ServerEnvironment::Dev(), "./dev/datas/"},
                        Case{NetClient::ServerEnvironment::Live(), "./live/datas/"},
                        Case{NetClient::ServerEnvironment{"", false}, "./dev/datas/"}}) {
    SCOPED_TRACE(c.directory);
    NetClient::NetClientBuilder builder("http://game.test/api", "1.2.0", "acc-1", c.env);
    auto client = builder.Build();
    App::Sync* sync = client->GetSync();
    EXPECT_EQ(sync->DataDirectory(), std::string(c.directory) + "sync");
    EXPECT_NE(dynamic_cast<NetClient::ServerEventLogHandler*>(&sync->Client()->Handler()), nullptr);
    EXPECT_NE(dynamic_cast<NetClient::PassNickNameValidator*>(&client->NickNameValidator()),
              nullptr);
    ASSERT_NE(sync->ChannelProvider(), nullptr);
    EXPECT_EQ(sync->ChannelProvider()->Channel(), "korea");
    // No sign-in token was given: none is sent.
    EXPECT_FALSE(sync->GetLoginData().IdToken.has_value());
  }

  NetClient::NetClientBuilder given("http://game.test/api", "1.2.0", "acc-1",
                                    NetClient::ServerEnvironment::Live());
  given.SetDirectory("saves/");
  EXPECT_EQ(given.Build()->GetSync()->DataDirectory(), "saves/sync");
}

TEST_F(NetClientTest, ADevGuestKeepsTheIdentifierItStoredFirst) {
  auto first = NetClient::NetClientBuilder::CreateDevGuest("http://game.test/api", "1.2.0");
  EXPECT_TRUE(first.UniqueId().starts_with("quest_"));
  EXPECT_EQ(first.UniqueId().size(), 6u + 36u);
  EXPECT_EQ(engine::Services::GetSettings().GetString("unique_id", ""), first.UniqueId());
  auto again = NetClient::NetClientBuilder::CreateDevGuest("http://game.test/api", "1.2.0");
  EXPECT_EQ(again.UniqueId(), first.UniqueId());
  EXPECT_TRUE(log.Contains("load unique_id"));
}

TEST_F(NetClientTest, AKnownNicknameGoesStraightToTheTablesAndTheLoginCompletesOnlyOnLogin) {
  auto client = Build(Builder());
  // The first Sync creates the account but does not log in.
  server->Answer("Sync", SyncReply(SyncFlag::Create, [](App::SyncNotify& r) {
                   r.UserData = std::make_shared<AppSync::Datas::UserData>();
                   r.UserData->UID = 7;
                 }));
  auto task = Connect(*client);
  ASSERT_TRUE(Frames([&] { return Syncs().size() == 1 && !client->GetSync()->IsSendingSync(); }));
  Settle();
  EXPECT_FALSE(task.IsDone()) << "completed without a login";

  client->GetSync()->ManualSync(false, false);
  ASSERT_TRUE(Finished(task));
  EXPECT_FALSE(task.IsFaulted()) << FaultOf(task);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(server->Commands(),
            (std::vector<std::string>{"FindNickName", "TableVersionCheckSimple", "Sync", "Sync"}));
  EXPECT_EQ(
      CustomJson::DeserializeObject<App::FindNickNameRequest>(server->Bodies("FindNickName")[0])
          .UniqueID,
      "acc-1");
  const App::LoginData login = Syncs().front().Login;
  EXPECT_EQ(login.NickName, "Chef_Mia");
  EXPECT_EQ(login.IdToken, "token-1");
  EXPECT_EQ(login.OS, "android");
  EXPECT_EQ(login.Version, "1.2.0");
  EXPECT_EQ(login.Device, "Desk");
  EXPECT_EQ(login.Region, "English");
  EXPECT_TRUE(handler->exceptions.empty());
}

TEST_F(NetClientTest, ANewAccountIsAskedAgainUntilTheServerTakesAProposal) {
  auto client = Build(Builder().UseNickNameValidator(std::make_shared<PickyValidator>()));
  server->Answer("FindNickName", "{}");
  server->Answer("CheckNickName", R"({"IsUsed":true})");
  // The server's own rule refuses a name the validator let through.
  server->Answer("CheckNickName", R"({"_E":2,"_M":"invalid nickname"})");
  proposals = {"Taken_1", "", "bad_name", "odd name", "Fresh_1"};
  auto task = Connect(*client);
  ASSERT_TRUE(Finished(task));
  EXPECT_FALSE(task.IsFaulted()) << FaultOf(task);
  EXPECT_EQ(asked, (std::vector<Reason>{Reason::NewAccount, Reason::Used, Reason::Invalid,
                                        Reason::Invalid, Reason::Invalid}));
  // Neither the empty proposal nor the refused one reached the server.
  EXPECT_EQ(Checked(), (std::vector<std::string>{"Taken_1", "odd name", "Fresh_1"}));
  EXPECT_EQ(Syncs().front().Login.NickName, "Fresh_1");
}

TEST_F(NetClientTest, AConnectWithoutACompletingReplyFailsAfterSixtySecondsOfGameTime) {
  struct Case {
    const char* name;
    const char* command;
    std::string reply;
    std::function<bool(const harness::RecordingHandler&)> swallowed;
  };
  const std::vector<Case> cases = {
      {"FindNickName error the host handles", "FindNickName", R"({"_E":4,"_M":"down"})",
       [](const auto& h) { return !h.globalErrors.empty(); }},
      {"login answered with a version update", "Sync",
       SyncReply(SyncFlag::VersionUpdate, [](App::SyncNotify& r) { r.CheckUp = CheckUp(); }),
       [](const auto& h) { return !h.versionUpdates.empty(); }},
      {"login answered with maintenance", "Sync",
       SyncReply(SyncFlag::CheckOut, [](App::SyncNotify& r) { r.CheckUp = CheckUp(); }),
       [](const auto& h) { return h.checkOuts > 0; }},
      {"login Sync error the host handles", "Sync", R"({"_E":4,"_M":"down"})",
       [](const auto& h) { return !h.globalErrors.empty(); }},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    handler = std::make_shared<harness::RecordingHandler>();
    handler->handleGlobalErrors = true;
    auto client = Build(Builder(std::string("acc-") + c.command + std::to_string(++round)));
    server->Answer(c.command, c.reply);
    const double start = world.GetClock().RealTime();
    auto task = Connect(*client);
    ASSERT_TRUE(Frames([&] { return c.swallowed(*handler); }));
    // Every step's time-out was armed after `start` and before now.
    const double swallowed = world.GetClock().RealTime();
    ASSERT_LT(swallowed - start, 50) << "the network took too long";
    world.Advance(start + 59 - swallowed);
    EXPECT_FALSE(task.IsDone());
    world.Advance(swallowed + 61 - world.GetClock().RealTime());
    ASSERT_TRUE(task.IsDone());
    EXPECT_NE(FaultOf(task).find("connect: "), std::string::npos) << FaultOf(task);
    EXPECT_NE(FaultOf(task).find("no answer within 60 s"), std::string::npos);
  }
}

TEST_F(NetClientTest, AnUnusableNicknameAnswerIsReportedFailsTheConnectAndAsksForNoName) {
  // An error code fails the connect at once; an answer the client cannot read is reported
  // to the host, re-sent, and the connect fails at its time-out.
  struct Case {
    const char* reply;
    bool atOnce;
  };
  int round = 0;
  for (const Case& c : {Case{R"({"_E":4,"_M":"down"})", true}, Case{"not json", false}}) {
    SCOPED_TRACE(c.reply);
    asked.clear();
    handler = std::make_shared<harness::RecordingHandler>();
    auto client = Build(Builder("acc-" + std::to_string(++round)));
    for (int i = 0; i < 4; ++i) server->Answer("FindNickName", c.reply);
    auto task = Connect(*client);
    ASSERT_TRUE(Frames([&] {
      return task.IsDone() || !handler->exceptions.empty() || !handler->globalErrors.empty();
    }));
    if (!c.atOnce) {
      Settle();
      EXPECT_FALSE(task.IsDone());
      world.Advance(61);
    }
    ASSERT_TRUE(Finished(task));
    EXPECT_NE(FaultOf(task).find("connect: FindNickName"), std::string::npos) << FaultOf(task);
    EXPECT_FALSE(handler->exceptions.empty() && handler->globalErrors.empty());
    // An error is not a new account: no new-account step for the host.
    EXPECT_TRUE(asked.empty());
  }
}

TEST_F(NetClientTest, TheNewAccountStepRunsOncePerAccountAcrossConnectsThatFailAfterTheNickname) {
  handler->handleGlobalErrors = true;
  {
    auto client = Build(Builder());
    server->Answer("FindNickName", "{}");
    server->Answer("Sync", R"({"_E":4,"_M":"down"})");
    proposals = {"Fresh_1"};
    auto task = Connect(*client);
    ASSERT_TRUE(Frames([&] { return !handler->globalErrors.empty(); }));
    world.Advance(61);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_EQ(asked, std::vector<Reason>{Reason::NewAccount});
  }
  // The game connects again (after signing out, say): the server still knows no name.
  asked.clear();
  handler->handleGlobalErrors = false;
  auto client = Build(Builder());
  server->Answer("FindNickName", "{}");
  auto task = Connect(*client);
  ASSERT_TRUE(Finished(task));
  EXPECT_FALSE(task.IsFaulted()) << FaultOf(task);
  EXPECT_TRUE(asked.empty()) << "the host was asked for a name again";
  EXPECT_EQ(Checked(), std::vector<std::string>{"Fresh_1"});
  EXPECT_EQ(Syncs().front().Login.NickName, "Fresh_1");
}

TEST_F(NetClientTest, BuildingAgainReplacesTheWebClientAndTheOldConnectFailsInTime) {
  auto first = Build(Builder());
  auto stale = Connect(*first);
  // Before any frame: the old client's replies are never delivered.
  auto second = Build(Builder());
  EXPECT_EQ(second->GetSync(), first->GetSync());
  auto task = Connect(*second);
  ASSERT_TRUE(Finished(task));
  EXPECT_FALSE(task.IsFaulted()) << FaultOf(task);
  EXPECT_EQ(server->Commands(),
            (std::vector<std::string>{"FindNickName", "TableVersionCheckSimple", "Sync"}));
  EXPECT_FALSE(stale.IsDone());
  world.Advance(61);
  ASSERT_TRUE(stale.IsDone());
  EXPECT_NE(FaultOf(stale).find("connect: FindNickName"), std::string::npos) << FaultOf(stale);
}

TEST_F(NetClientTest, ACallbackThatThrowsFailsTheConnect) {
  auto client = Build(Builder());
  server->Answer("FindNickName", "{}");
  auto task = client->ConnectAsync(
      [](Reason) -> engine::Task<std::string> { throw std::runtime_error("no name today"); });
  ASSERT_TRUE(Finished(task));
  EXPECT_EQ(FaultOf(task), "no name today");
  EXPECT_TRUE(server->Bodies("CheckNickName").empty());
}

TEST_F(NetClientTest, OnASecondConnectTheJournalWaitsForTheNicknameAndGoesWithTheLogin) {
  {
    auto first = Build(Builder());
    auto task = Connect(*first);
    ASSERT_TRUE(Finished(task));
    ASSERT_FALSE(task.IsFaulted()) << FaultOf(task);
  }
  // Signed in again in the same run: the tables are loaded already, and the player buys
  // something before the connect starts.
  auto client = Build(Builder("acc-1", tables.back().get()));
  client->GetSync()->User()->UpdateAssetByClient(1, 5, "gem");
  Settle();
  EXPECT_TRUE(server->Posts().empty()) << "a Sync went out before the nickname step";
  auto task = Connect(*client);
  ASSERT_TRUE(Finished(task));
  ASSERT_FALSE(task.IsFaulted()) << FaultOf(task);
  const auto commands = server->Commands();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.front(), "FindNickName");
  EXPECT_EQ(commands.back(), "Sync");
  ASSERT_EQ(Syncs().size(), 1u);
  const App::SyncRequest login = Syncs().front();
  EXPECT_TRUE(login.SyncFlag.IsFlag(SyncFlag::Login));
  EXPECT_EQ(login.Login.NickName, "Chef_Mia");
  EXPECT_EQ(login.Messages.size(), 1u);
}

// A chat message as a host might post it.
struct Line {
  std::string name;
  std::string text;
  template <class V>
  void Fields(V& v) {
    v("n", name);
    v("t", text);
  }
};

struct ChatTest : NetClientTest {
  std::unique_ptr<Client> client = Build(Builder());
  std::shared_ptr<NetClient::StringChannelProvider> channel =
      std::make_shared<NetClient::StringChannelProvider>("korea");

  std::vector<App::ChatListRequest> Lists() {
    std::vector<App::ChatListRequest> out;
    for (const auto& body : server->Bodies("ChatList")) {
      out.push_back(CustomJson::DeserializeObject<App::ChatListRequest>(body));
    }
    return out;
  }
  // Moves the game clock on, then lets the chat poll and waits for its reply.
  size_t PollAfter(App::ChatSync& chat, double seconds) {
    world.Advance(seconds);
    chat.Update();
    chat.Update();
    EXPECT_TRUE(Frames([&] { return !chat.IsSendingList(); }));
    return Lists().size();
  }
};

TEST_F(ChatTest, PollingFollowsWhetherThePlayerIsInTheChatAndActive) {
  App::ChatSync chat(channel);
  chat.UpdateChannel();
  EXPECT_EQ(PollAfter(chat, 2), 0u) << "polled while the chat is not shown";

  // Opening the chat polls at the next update; two updates within a second send one.
  chat.SetState(App::ChatRoomState::View);
  EXPECT_EQ(PollAfter(chat, 0), 1u);
  EXPECT_EQ(Lists()[0].Country, "korea");
  EXPECT_EQ(PollAfter(chat, 30), 1u);
  EXPECT_EQ(PollAfter(chat, 31), 2u) << "viewing polls every 60 s";

  // Entered and active: every 5 s, for ten minutes after the last activity.
  chat.SetState(App::ChatRoomState::Entered);
  EXPECT_EQ(PollAfter(chat, 6), 3u);
  EXPECT_EQ(PollAfter(chat, 601), 4u);
  EXPECT_EQ(PollAfter(chat, 6), 4u) << "an away player still polled every 5 s";
  chat.SetState(App::ChatRoomState::Entered);
  EXPECT_EQ(PollAfter(chat, 6), 5u) << "reporting activity again keeps the 5 s interval";

  chat.SetState(App::ChatRoomState::None);
  EXPECT_EQ(PollAfter(chat, 120), 5u);
}

TEST_F(ChatTest, ListRepliesRaiseTheNewMessagesAndAPostFetchesTheListSoon) {
  server->Answer("ChatList", R"({"C":"korea","DS":[]})");
  server->Answer("ChatList", R"({"C":"korea","DS":[{"C":"korea","I":41,"D":"{\"t\":\"hi\"}"},)"
                             R"({"C":"korea","I":45,"D":"{\"t\":\"yo\"}"}]})");
  App::ChatSync chat(channel);
  std::vector<std::vector<int64_t>> raised;
  auto heard = chat.OnChatList.Add([&](const std::vector<App::ChatData>& datas) {
    raised.emplace_back();
    for (const auto& d : datas) raised.back().push_back(d.Index);
  });
  chat.UpdateChannel();
  chat.SetState(App::ChatRoomState::View);
  PollAfter(chat, 2);
  EXPECT_TRUE(raised.empty()) << "an empty list raised messages";
  EXPECT_EQ(chat.LastIndex("korea"), 0);
  PollAfter(chat, 61);
  EXPECT_EQ(raised, (std::vector<std::vector<int64_t>>{{41, 45}}));
  EXPECT_EQ(chat.LastIndex("korea"), 45);

  chat.ChatMessage(Line{"Mia", "hello"});
  ASSERT_TRUE(Frames([&] { return server->Bodies("Chat").size() == 1; }));
  const auto post = CustomJson::DeserializeObject<App::ChatRequest>(server->Bodies("Chat")[0]);
  EXPECT_EQ(post.Country, "korea");
  EXPECT_EQ(post.LastIndex, 45);
  EXPECT_EQ(CustomJson::DeserializeObject<Line>(post.Chat).text, "hello");
  Settle();
  // Well inside the 60 s interval: the accepted post brought the list forward.
  EXPECT_EQ(PollAfter(chat, 2), 3u);
  EXPECT_EQ(Lists().back().LastIndex, 45);

  // A refused post does not.
  server->Answer("Chat", R"({"_E":4,"_M":"down"})");
  chat.ChatMessage(Line{"Mia", "again"});
  ASSERT_TRUE(Frames([&] { return !handler->globalErrors.empty(); }));
  EXPECT_EQ(PollAfter(chat, 2), 3u);
}

TEST_F(ChatTest, APostWithoutAChannelIsRefusedAndALostListReplyStopsThePollingOnlyAMinute) {
  App::ChatSync chat(channel);
  chat.ChatMessage(Line{"Mia", "nobody hears"});
  Settle();
  EXPECT_TRUE(server->Bodies("Chat").empty());
  EXPECT_TRUE(log.Contains("Error on ChatSync+ChatMessage : mainChannel is Empty"));

  // The host's error policy takes the list reply: no answer reaches the chat.
  handler->handleGlobalErrors = true;
  server->Answer("ChatList", R"({"_E":4,"_M":"down"})");
  chat.UpdateChannel();
  chat.SetState(App::ChatRoomState::View);
  world.Advance(2);
  chat.Update();
  ASSERT_TRUE(Frames([&] { return !handler->globalErrors.empty(); }));
  EXPECT_TRUE(chat.IsSendingList());
  world.Advance(30);
  chat.Update();
  EXPECT_EQ(Lists().size(), 1u);
  EXPECT_EQ(PollAfter(chat, 31), 2u);

  // Built again: the chat's requests and replies go through the new web client.
  client = Build(Builder());
  EXPECT_EQ(PollAfter(chat, 61), 1u);
}

}  // namespace
