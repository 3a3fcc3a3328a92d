#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "netlib/app/CommandCatalogue.h"
#include "netlib/app/Proxy.h"
#include "netlib/app/Stub.h"
#include "netlib/common/ActionData.h"
#include "netlib/common/IHttpClient.h"

using Pallomir::Client::Executors::ActionData;
using Pallomir::Common::BaseRequest;
using Pallomir::Common::MessageObject;

namespace {

// Plain JSON bodies; records what the handlers ask of it.
class FakeClient : public Pallomir::Client::IHttpClient {
 public:
  std::vector<std::string> log;
  std::vector<ActionData> sent;
  bool globalAnswer = false;

  void Send(const std::string& command, MessageObject data) override {
    log.push_back("send " + command + " " + data.Serialize());
    sent.emplace_back(command, std::move(data));
  }
  void ReSend() override {}
  bool GlobalNotify(const ActionData& data) override {
    log.push_back("global " + data.Command);
    return globalAnswer;
  }
  std::string DecodeBody(const std::string&, std::span<const uint8_t> data) override {
    return std::string(reinterpret_cast<const char*>(data.data()), data.size());
  }
};

std::span<const uint8_t> Body(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class RpcStub : public ::testing::Test {
 protected:
  RpcStub() {
    stub.SetClient(&client);
    proxy.SetClient(&client);
  }
  FakeClient client;
  App::Stub stub;
  App::Proxy proxy;
};

}  // namespace

TEST_F(RpcStub, ProxySendsUnderTheCommandsNameAfterSendBefore) {
  proxy.SendBefore.Add(
      [&](const std::string& command) { client.log.push_back("before " + command); });
  auto sync = std::make_shared<App::SyncRequest>();
  sync->UniqueId = "g-1";
  proxy.Sync(sync);
  proxy.TableVersionCheckFull(std::make_shared<BaseRequest>());
  proxy.TableVersionCheckSimple(std::make_shared<App::TableVersionCheckSimpleRequest>());
  auto nick = std::make_shared<App::CheckNickNameRequest>();
  nick->NickName = "Kim";
  proxy.CheckNickName(nick);
  EXPECT_EQ(client.log, (std::vector<std::string>{
                            "before Sync",
                            R"(send Sync {"U":"g-1","SF":{},"SL":[],"LD":{}})",
                            "before TableVersionCheckFull",
                            "send TableVersionCheckFull {}",
                            "before TableVersionCheckSimple",
                            "send TableVersionCheckSimple {}",
                            "before CheckNickName",
                            R"(send CheckNickName {"NickName":"Kim"})",
                        }));
  EXPECT_EQ(client.sent[0].Object.As<App::SyncRequest>(), sync);
  EXPECT_THROW(proxy.Sync(nullptr), std::invalid_argument);
}

TEST_F(RpcStub, EveryCommandHasItsSenderAndReplyType) {
  // Each proxy method, called by its own name, sends its own command with its own
  // request type; the stub decodes that command's reply as its reply type.
  std::vector<std::pair<std::string, std::type_index>> sent;
#define CALL_PROXY(name, request, reply)   \
  proxy.name(std::make_shared<request>()); \
  sent.emplace_back(#name, std::type_index(typeid(request)));
  APP_COMMAND_CATALOGUE(CALL_PROXY)
#undef CALL_PROXY
  ASSERT_EQ(client.sent.size(), App::CommandCount);
  for (size_t i = 0; i < App::CommandCount; ++i) {
    EXPECT_EQ(client.sent[i].Command, App::CommandNames[i]);
    EXPECT_EQ(client.sent[i].Command, sent[i].first);
    EXPECT_EQ(client.sent[i].Object.Type(), sent[i].second) << sent[i].first;
    EXPECT_EQ(App::FindCommand(App::CommandNames[i]), static_cast<App::CommandId>(i));
  }
  EXPECT_EQ(App::CommandCount, 27u);

  // The shared reply types, and names that are not exactly a command's.
  const std::pair<const char*, std::type_index> replies[] = {
      {"Chat", typeid(App::ChatListNotify)},
      {"ChatList", typeid(App::ChatListNotify)},
      {"GiftInsert", typeid(App::GiftListNotify)},
      {"GiftList", typeid(App::GiftListNotify)},
      {"CoinApi", typeid(App::CoinApiNotify)},
      {"CoinApiGacha", typeid(App::CoinApiNotify)},
      {"TableVersionPatch", typeid(App::TableVersionPatchNotify)},
      {"TableVersionPatchCache", typeid(App::TableVersionPatchNotify)},
      {"Sync", typeid(App::SyncNotify)},
      {"Check", typeid(App::CheckNotfy)},
      {"RankingMain", typeid(App::RankingMainNotify)},
      {"FindNickName", typeid(App::FindNickNameNotify)},
      {"sync", typeid(void)},
      {"Sync ", typeid(void)},
      {"", typeid(void)},
      {"Unknown", typeid(void)},
  };
  for (const auto& [command, type] : replies) {
    auto reply = stub.Deserialize(command, Body(R"({"_E":7})"));
    EXPECT_EQ(reply.Type(), type) << command;
  }
  auto sync = stub.Deserialize("Sync", Body(R"({"_E":7,"LS":12})")).As<App::SyncNotify>();
  ASSERT_TRUE(sync);
  EXPECT_EQ(sync->ErrorCode, 7);
  EXPECT_EQ(sync->LastSyncIndex, 12);
}

TEST_F(RpcStub, ResponseAsksTheGlobalCheckFirstThenRaisesTheEvent) {
  std::vector<std::string> seen;
  stub.OnChat.Add([&](std::shared_ptr<App::ChatListNotify> reply) {
    client.log.push_back("OnChat");
    seen.push_back(reply ? reply->Country.value_or("?") : "null");
  });
  auto chat = std::make_shared<App::ChatListNotify>();
  chat->Country = "KR";

  EXPECT_TRUE(stub.Response(ActionData("Chat", chat)));
  EXPECT_EQ(client.log, (std::vector<std::string>{"global Chat", "OnChat"}));
  EXPECT_EQ(seen, std::vector<std::string>{"KR"});

  // A reply of another type (a sync reply under the chat command) arrives as null.
  EXPECT_TRUE(stub.Response(ActionData("Chat", std::make_shared<App::SyncNotify>())));
  EXPECT_TRUE(stub.Response(ActionData("Chat", MessageObject{})));
  EXPECT_EQ(seen, (std::vector<std::string>{"KR", "null", "null"}));

  // The global check took it: the event is not raised.
  client.globalAnswer = true;
  client.log.clear();
  EXPECT_TRUE(stub.Response(ActionData("Chat", chat)));
  EXPECT_EQ(client.log, std::vector<std::string>{"global Chat"});
  EXPECT_EQ(seen.size(), 3u);

  // Unknown commands and events without callbacks raise nothing.
  client.globalAnswer = false;
  EXPECT_TRUE(stub.Response(ActionData("chat", chat)));
  EXPECT_TRUE(stub.Response(ActionData("ChatList", chat)));
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(RpcStub, AddAndRemoveEventByCommandAndReplyType) {
  int syncs = 0;
  EXPECT_TRUE(stub.AddEvent<App::SyncNotify>(
      "Sync", [&](std::shared_ptr<App::SyncNotify> r) { syncs += r ? 1 : 100; }, 41));
  // Another type than the command's reply, or an unknown command: true, and nothing.
  EXPECT_TRUE(stub.AddEvent<App::ChatListNotify>("Sync", [&](auto) { syncs += 1000; }));
  EXPECT_TRUE(stub.AddEvent<App::SyncNotify>("Unknown", [&](auto) { syncs += 1000; }));
  EXPECT_TRUE(stub.AddEvent<App::SyncNotify>("sync", [&](auto) { syncs += 1000; }));
  EXPECT_EQ(stub.OnSync.Count(), 1u);
  EXPECT_TRUE(stub.OnChat.Empty());

  stub.Response(ActionData("Sync", std::make_shared<App::SyncNotify>()));
  EXPECT_EQ(syncs, 1);

  EXPECT_TRUE(stub.RemoveEvent("Unknown", 41));
  EXPECT_TRUE(stub.RemoveEvent("Chat", 41));
  EXPECT_EQ(stub.OnSync.Count(), 1u);
  EXPECT_TRUE(stub.RemoveEvent("Sync", 41));
  EXPECT_TRUE(stub.OnSync.Empty());
  EXPECT_TRUE(stub.RemoveEvent("Sync", 41));
}

TEST_F(RpcStub, BrokenReplyBodiesFailAsJsonErrors) {
  // The transport reports a decoding failure as an exchange failure; nothing else
  // may escape, and a half-read reply never reaches an event.
  const std::pair<const char*, const char*> cases[] = {
      {"Sync", "not json"},
      {"Sync", R"({"SF":[16]})"},
      {"Sync", R"({"U":"42"})"},
      {"Sync", R"({"GL":[{"G":-1}]})"},
      {"Sync", R"({"CU":{"MinClientVersion":5}})"},
      {"Sync", R"({"UD":{"LastSyncDateTime":"yesterday"}})"},
      {"Sync", R"({"SFMS":{"Id":1}})"},
      {"TableVersionCheckSimple", R"({"count":4294967296})"},
      {"Ranking", R"({"D":[{"I":"yes"}]})"},
      {"Coupon", R"({"rewards":[{"Type":"Gacha","Count":"many"}]})"},
  };
  for (const auto& [command, body] : cases) {
    EXPECT_THROW(stub.Deserialize(command, Body(body)), Pallomir::Common::JsonReadError)
        << command << " " << body;
  }
}
