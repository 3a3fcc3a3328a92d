#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "netlib/client/WebException.h"
#include "server/ClientHarness.h"
#include "server/CommandMessages.h"
#include "server/ServerFixture.h"

using namespace server::messages;
using harness::WaitFor;
using Pallomir::Client::Executors::ActionData;
using Pallomir::Common::MessageObject;

namespace {

// The real client against the real server, in the encrypted and the debug body
// form.
class ClientServerTest : public ::testing::TestWithParam<bool> {
 protected:
  harness::ServerFixture server;
  harness::TestClient client;
  std::vector<std::exception_ptr> errors;
  int timeOuts = 0;

  void SetUp() override {
    client.ExceptionEvent.Add([this](const std::exception_ptr& e) { errors.push_back(e); });
    client.SendTimeOutEvent.Add([this](const ActionData&) { ++timeOuts; });
    client.SetUpdateTickByMs(1);
  }
  void Connect(int timeOutMs = 5000, std::string url = {}) {
    client.Setting(url.empty() ? server.game->BaseUrl() + "/" : url, false, GetParam(),
                   Pallomir::Client::HttpRequest::kJsonContentType, timeOutMs);
  }
  template <class T>
  std::shared_ptr<T> Call(const std::string& command, MessageObject request) {
    std::shared_ptr<T> reply;
    bool done = false;
    client.Stub.On<T>(command, [&](std::shared_ptr<T> r) {
      reply = r;
      done = true;
    });
    client.Proxy.Send(command, std::move(request));
    EXPECT_TRUE(WaitFor([&] { return done; }, [this] { client.Update(); })) << command;
    return reply;
  }
};

TEST_P(ClientServerTest, ConnectSequenceCommands) {
  server.storage->ClaimNickName("known-acc", "Chef_Mia", server::NoDeadline());
  std::string rows = "[";
  while (rows.size() < 25000)
    rows += R"({"key":"k)" + std::to_string(rows.size()) + R"(","value":1},)";
  rows.back() = ']';
  server.storage->PutTable("BT_CONFIG", rows);
  server.Start();
  Connect();

  FindNickNameRequest find;
  find.UniqueID = "known-acc";
  auto found = Call<FindNickNameNotify>("FindNickName", MessageObject::Make(find));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->ErrorCode, 0);
  EXPECT_EQ(found->NickName, "Chef_Mia");
  find.UniqueID = "new-acc";
  auto none = Call<FindNickNameNotify>("FindNickName", MessageObject::Make(find));
  EXPECT_FALSE(none->NickName.has_value());

  for (auto [name, used] : {std::pair{"CHEF_MIA", true}, {"Chef_Leo", false}, {"x", false}}) {
    CheckNickNameRequest check;
    check.NickName = name;
    auto r = Call<CheckNickNameNotfy>("CheckNickName", MessageObject::Make(check));
    EXPECT_EQ(r->IsUsed, used) << name;
  }

  auto simple = Call<TableVersionCheckSimpleNotify>("TableVersionCheckSimple",
                                                    MessageObject::Make(BaseRequest{}));
  EXPECT_EQ(simple->top_version, 1);
  EXPECT_EQ(simple->count, 1);
  auto full = Call<TableVersionCheckFullNotify>("TableVersionCheckFull",
                                                MessageObject::Make(BaseRequest{}));
  ASSERT_EQ(full->tables.size(), 1u);
  EXPECT_EQ(full->tables[0].size, static_cast<int64_t>(rows.size()));
  TableVersionPatchRequest patch;
  patch.table_names = {"BT_CONFIG"};
  auto tables = Call<TableVersionPatchNotify>("TableVersionPatchCache", MessageObject::Make(patch));
  ASSERT_EQ(tables->tables.size(), 1u);
  EXPECT_EQ(tables->tables[0].json_data, rows);

  auto time = Call<GetDateTimeNotify>("GetDateTime", MessageObject::Make(BaseRequest{}));
  auto now = engine::DateTime::FromSystemClockUtc();
  EXPECT_LT(std::abs(now.Ticks() - time->ServerDateTime.Ticks()),
            engine::TimeSpan::TicksPerSecond * 5);

  auto other = Call<BaseNotify>("GiftList", MessageObject::Make(BaseRequest{}));
  EXPECT_EQ(other->ErrorCode, 4);
  EXPECT_EQ(other->ErrorMessage, "not supported");
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(timeOuts, 0);
}

// A reply that comes after the client's time-out is abandoned; the re-sent
// request's reply is the one applied, once.
TEST_P(ClientServerTest, LateReplyIsReSentAndAppliedOnce) {
  std::atomic<int> calls{0};
  server.game->Router().Add("Slow", [&](const server::RequestContext&, std::string_view) {
    if (calls++ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(600));
    return std::string(R"({"NickName":"late"})");
  });
  server.Start();
  client.SendTimeOutEvent.Add([this](const ActionData&) { client.ReSend(); });
  Connect(200);

  int applied = 0;
  client.Stub.On<FindNickNameNotify>("Slow", [&](std::shared_ptr<FindNickNameNotify> r) {
    applied += r && r->NickName == "late";
  });
  client.Proxy.Send("Slow", MessageObject::Make(BaseRequest{}));
  ASSERT_TRUE(WaitFor([&] { return applied == 1; }, [this] { client.Update(); }));
  WaitFor([] { return false; }, [this] { client.Update(); }, std::chrono::milliseconds(700));
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(timeOuts, 1);
  EXPECT_EQ(calls.load(), 2);
  EXPECT_TRUE(errors.empty());
}

TEST_P(ClientServerTest, ClosedPortIsATimeOut) {
  server.Start();
  std::string url = server.game->BaseUrl();
  server.game->Stop();
  Connect(1000, url);
  client.Proxy.Send("FindNickName", MessageObject::Make(FindNickNameRequest{}));
  ASSERT_TRUE(WaitFor([&] { return timeOuts == 1; }, [this] { client.Update(); }));
  EXPECT_TRUE(errors.empty());
}

TEST_P(ClientServerTest, NeitherBodiesNorTokensReachTheLog) {
  engine::LogCapture capture;
  server.Start();
  client.Auth("token-never-logged");
  Connect();
  FindNickNameRequest find;
  find.UniqueID = "account-never-logged";
  Call<FindNickNameNotify>("FindNickName", MessageObject::Make(find));
  find.UniqueID = "";
  Call<FindNickNameNotify>("FindNickName", MessageObject::Make(find));
  httplib::Client raw("127.0.0.1", server.game->Port());
  raw.Post("/api/FindNickName", {{"debug", "true"}}, R"({"UniqueID":"never-logged)",
           "application/json");
  ASSERT_TRUE(capture.Contains("FindNickName"));
  EXPECT_FALSE(capture.Contains("never-logged"));
}

// The handler holds its answer until the test lets it go, so Dispose returning first shows
// that it abandons the exchange instead of waiting for it.
TEST_P(ClientServerTest, DisposeDuringAnExchangeReturnsPromptly) {
  // Shared with the handler's thread, which may still run after this test's body.
  struct Gate {
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    std::atomic<bool> answered{false};
  };
  auto gate = std::make_shared<Gate>();
  server.game->Router().Add("Hang", [gate](const server::RequestContext&, std::string_view) {
    gate->entered = true;
    harness::WaitFor([&] { return gate->release.load(); }, [] {}, std::chrono::seconds(10));
    gate->answered = true;
    return std::string("{}");
  });
  server.Start();
  Connect(5000);
  client.Proxy.Send("Hang", MessageObject::Make(BaseRequest{}));
  ASSERT_TRUE(harness::WaitFor([&] { return gate->entered.load(); }, [] {}));
  client.Dispose();
  EXPECT_FALSE(gate->answered.load());
  gate->release = true;
  client.Update();
  EXPECT_EQ(timeOuts, 0);
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, ClientServerTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Debug" : "Encrypted"; });

}  // namespace
