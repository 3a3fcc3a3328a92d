#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "netlib/app/Proxy.h"
#include "netlib/app/Stub.h"
#include "netlib/client/HttpClient.h"
#include "netlib/client/HttpRequest.h"
#include "server/ClientHarness.h"
#include "server/ServerFixture.h"

using harness::WaitFor;

namespace {

using AppClient = Pallomir::Client::HttpClient<App::Proxy, App::Stub>;

// The catalogue's proxy and stub on the real transport, against the real server,
// in the encrypted body form.
class RpcServer : public ::testing::Test {
 protected:
  harness::ServerFixture server;
  AppClient client;
  int failures = 0;

  void SetUp() override {
    client.ExceptionEvent.Add([this](const std::exception_ptr&) { ++failures; });
    client.SendTimeOutEvent.Add([this](const auto&) { ++failures; });
    client.SetUpdateTickByMs(1);
  }
  void Connect() {
    client.Setting(server.game->BaseUrl(), false, false,
                   Pallomir::Client::HttpRequest::kJsonContentType, 5000);
  }
  // Sends through the proxy method and waits for the stub event.
  template <class Reply, class Send>
  std::shared_ptr<Reply> Call(Pallomir::Common::CallbackList<std::shared_ptr<Reply>>& event,
                              Send send) {
    std::shared_ptr<Reply> reply;
    bool done = false;
    event = [&](std::shared_ptr<Reply> r) {
      reply = r;
      done = true;
    };
    send();
    EXPECT_TRUE(WaitFor([&] { return done; }, [this] { client.Update(); }));
    event.Clear();
    return reply;
  }
};

}  // namespace

TEST_F(RpcServer, AnsweredCommandsRoundTrip) {
  server.storage->ClaimNickName("acc-1", "Chef_Mia", server::NoDeadline());
  server.storage->PutTable("ct_items", R"([{"id":1}])");
  server.storage->PutTable("ct_shop", R"([{"id":2}])");
  server.Start();
  Connect();
  auto& proxy = client.Proxy;
  auto& stub = client.Stub;

  auto find = std::make_shared<App::FindNickNameRequest>();
  find->UniqueID = "acc-1";
  auto found = Call(stub.OnFindNickName, [&] { proxy.FindNickName(find); });
  ASSERT_TRUE(found);
  EXPECT_EQ(found->ErrorCode, 0);
  EXPECT_EQ(found->NickName, "Chef_Mia");

  auto check = std::make_shared<App::CheckNickNameRequest>();
  check->NickName = "Chef_Mia";
  auto used = Call(stub.OnCheckNickName, [&] { proxy.CheckNickName(check); });
  ASSERT_TRUE(used);
  EXPECT_TRUE(used->IsUsed);
  check->NickName = "Chef_Leo";
  EXPECT_FALSE(Call(stub.OnCheckNickName, [&] { proxy.CheckNickName(check); })->IsUsed);

  auto simple = Call(stub.OnTableVersionCheckSimple, [&] {
    proxy.TableVersionCheckSimple(std::make_shared<App::TableVersionCheckSimpleRequest>());
  });
  ASSERT_TRUE(simple);
  EXPECT_GT(simple->top_version, 0);
  EXPECT_GE(simple->count, 1);

  auto full = Call(stub.OnTableVersionCheckFull, [&] {
    proxy.TableVersionCheckFull(std::make_shared<Pallomir::Common::BaseRequest>());
  });
  ASSERT_TRUE(full);
  ASSERT_EQ(full->tables.size(), 2u);
  for (const auto& t : full->tables) EXPECT_FALSE(t.json_data.has_value()) << t.name;

  auto patch = std::make_shared<App::TableVersionPatchRequest>();
  patch->table_names = {"ct_shop"};
  auto cached = Call(stub.OnTableVersionPatchCache, [&] { proxy.TableVersionPatchCache(patch); });
  ASSERT_TRUE(cached);
  ASSERT_EQ(cached->tables.size(), 1u);
  EXPECT_EQ(cached->tables[0].name, "ct_shop");
  EXPECT_EQ(cached->tables[0].json_data, R"([{"id":2}])");
  patch->table_names = {"ct_items"};
  auto patched = Call(stub.OnTableVersionPatch, [&] { proxy.TableVersionPatch(patch); });
  ASSERT_TRUE(patched);
  ASSERT_EQ(patched->tables.size(), 1u);
  EXPECT_EQ(patched->tables[0].json_data, R"([{"id":1}])");

  auto time = Call(stub.OnGetDateTime,
                   [&] { proxy.GetDateTime(std::make_shared<Pallomir::Common::BaseRequest>()); });
  ASSERT_TRUE(time);
  EXPECT_LT(
      std::llabs(engine::DateTime::FromSystemClockUtc().Ticks() - time->ServerDateTime.Ticks()),
      engine::TimeSpan::TicksPerSecond * 5);
  EXPECT_EQ(failures, 0);
}

TEST_F(RpcServer, EveryOtherCommandReachesItsEventWithTheServersRefusal) {
  // The server answers only some commands; the others still come back, decoded as
  // their own reply types, with the server's error code for the owner to judge.
  server.Start();
  Connect();
  // Sync and the chat are left to their own tests: their server sides are pieces of work
  // of their own.
  const std::set<std::string_view> skip = {"FindNickName",
                                           "CheckNickName",
                                           "TableVersionCheckSimple",
                                           "TableVersionCheckFull",
                                           "TableVersionPatch",
                                           "TableVersionPatchCache",
                                           "GetDateTime",
                                           "Chat",
                                           "ChatList",
                                           "Sync"};
  std::vector<std::string> answered;
  std::vector<std::string> refused;
#define EXPECT_REFUSAL(name, request, reply)                                                      \
  if (!skip.contains(#name)) {                                                                    \
    auto r = Call(client.Stub.On##name, [&] { client.Proxy.name(std::make_shared<request>()); }); \
    ASSERT_TRUE(r) << #name;                                                                      \
    EXPECT_EQ(r->ErrorMessage, "not supported") << #name;                                         \
    (r->ErrorCode == 4 ? refused : answered).push_back(#name);                                    \
  }
  APP_COMMAND_CATALOGUE(EXPECT_REFUSAL)
#undef EXPECT_REFUSAL
  EXPECT_EQ(answered, std::vector<std::string>{});
  EXPECT_EQ(refused.size(), 17u);
  EXPECT_EQ(failures, 0);
}
