/*
 * Runs the web client against a scripted exchange and checks re-sending, the routing of errors,
 * the restart of a dead worker and the release of its hooks. Requests go through Proxy to a worker
 * thread, and what comes back reaches the handler only when Update is called, so the tests pump
 * Update while they wait. The Sync component is shared and lives longer than the client, which is
 * why disposal has to detach from it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ServicesScope.h"
#include "engine/World.h"
#include "netlib/AppHarness.h"
#include "netlib/FakeRequest.h"
#include "netlib/PoisonRecord.h"
#include "netlib/app/Sync.h"
#include "netlib/app/WebClient.h"
#include "netlib/common/LogicException.h"
#include "server/ClientHarness.h"

using AppSync::ErrorType;
using harness::FakeRequest;
using harness::Poison;
using harness::RecordingHandler;
using harness::RecordingTable;
using Step = FakeRequest::Step;

namespace {

// A web client over the scripted exchange, in debug mode (plain JSON bodies) and with
// events delivered by Update on the test's thread, as the builder sets it up.
struct WebClientFixture : ::testing::Test {
  // Members are destroyed in reverse order, so services and world are still there while the client
  // shuts down.
  engine::testing::ServicesScope services;
  engine::World world;
  std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
  RecordingTable table;
  // A plain pointer kept for scripting and counting. The client takes ownership in the next
  // member, so this must be declared before it and not be used once the client is gone.
  FakeRequest* fake = new FakeRequest;
  std::unique_ptr<App::WebClient> client = std::make_unique<App::WebClient>(
      handler, std::unique_ptr<Pallomir::Client::HttpRequest>(fake), &table);

  void SetUp() override {
    client->SetUpdateTickByMs(1);
    client->Setting("http://game.test/api", false, true,
                    Pallomir::Client::HttpRequest::kJsonContentType, 1000);
    table.Init(client.get(), "live/datas/tables");
  }
  // Pumps Update until the condition holds and returns false if it does not in time. Without the
  // pumping no event would be delivered.
  bool Until(const std::function<bool()>& done) {
    return harness::WaitFor(done, [this] { client->Update(); });
  }
  // The condition is never true, so this pumps for the full 60 ms. Use it before checking that
  // nothing more has arrived.
  void Settle() {
    harness::WaitFor([] { return false; }, [this] { client->Update(); },
                     std::chrono::milliseconds(60));
  }
  App::Sync& Sync() { return *App::Sync::getInstance(); }
};

TEST_F(WebClientFixture, TimeOutsAreReSentThreeTimesThenReportedOnce) {
  fake->Script({{Step::TimeOut}, {Step::TimeOut}, {Step::TimeOut}, {Step::TimeOut}});
  client->Proxy.GetDateTime(std::make_shared<Pallomir::Common::BaseRequest>());
  ASSERT_TRUE(Until([&] { return !handler->exceptions.empty(); }));
  // One first attempt plus three re-sends.
  EXPECT_EQ(fake->Count(), 4u);
  EXPECT_EQ(handler->logicErrors, std::vector<int32_t>{10001});
  EXPECT_EQ(handler->exceptions, std::vector<std::string>{"ReSend Fail"});

  // Later give-ups of the same client do not raise the "ReSend Fail" error again.
  fake->Script({{Step::TimeOut}, {Step::TimeOut}, {Step::TimeOut}, {Step::TimeOut}});
  client->Proxy.GetDateTime(std::make_shared<Pallomir::Common::BaseRequest>());
  // The count runs on from the first round: 4 + 4 = 8. It reaches 8 before the last time-out has
  // been dealt with, hence the Settle before the check.
  ASSERT_TRUE(Until([&] { return fake->Count() == 8u; }));
  Settle();
  EXPECT_EQ(handler->logicErrors, std::vector<int32_t>{10001});
}

TEST_F(WebClientFixture, AnHttpErrorStatusIsReSentThenHandedOver) {
  fake->Script({{Step::Status, "", 500},
                {Step::Status, "", 500},
                {Step::Status, "", 500},
                {Step::Status, "", 500}});
  client->Proxy.GetDateTime(std::make_shared<Pallomir::Common::BaseRequest>());
  ASSERT_TRUE(Until([&] { return !handler->exceptions.empty(); }));
  // A status of 500 is treated like a time-out: four attempts, then one report to the host.
  EXPECT_EQ(fake->Count(), 4u);
  EXPECT_EQ(handler->exceptions.size(), 1u);
}

TEST_F(WebClientFixture, RepliesWithErrorsOrNoReplyObjectGoToTheHost) {
  std::vector<int64_t> seen;
  client->Stub.OnGetDateTime.Add(
      [&](std::shared_ptr<App::GetDateTimeNotify>) { seen.push_back(1); });
  // A reply without its object (nothing decoded, or an object of another type).
  EXPECT_FALSE(client->GlobalNotify({"GetDateTime", {}}));
  EXPECT_FALSE(client->GlobalNotify(
      {"GetDateTime", Pallomir::Common::MessageObject::Make(App::CheckNickNameNotfy{})}));
  ASSERT_EQ(handler->globalErrors.size(), 2u);
  EXPECT_EQ(handler->globalErrors[0].first, ErrorType::SERVER_ERROR);
  EXPECT_EQ(handler->globalErrors[1].first, ErrorType::SERVER_ERROR);

  // The first reply carries error 3 and the second is a plain success. Both raise the event,
  // because the host has not said that it handles errors, so seen grows to 2.
  fake->Script({{Step::Reply, R"({"_E":3,"_M":"db"})"}, {Step::Reply, "{}"}});
  for (int i = 0; i < 2; ++i) {
    client->Proxy.GetDateTime(std::make_shared<Pallomir::Common::BaseRequest>());
  }
  ASSERT_TRUE(Until([&] { return handler->globalErrors.size() == 3 && seen.size() == 2; }));
  EXPECT_EQ(handler->globalErrors[2].first, ErrorType::DB_ERROR);
  EXPECT_EQ(handler->globalErrors[2].second, "GetDateTime");

  // A handled error is not raised as the reply's event.
  handler->handleGlobalErrors = true;
  fake->Script({{Step::Reply, R"({"_E":3})"}});
  client->Proxy.GetDateTime(std::make_shared<Pallomir::Common::BaseRequest>());
  ASSERT_TRUE(Until([&] { return handler->globalErrors.size() == 4; }));
  Settle();
  // Still 2: the error reached the host, which reported it as handled, so the event was held back.
  EXPECT_EQ(seen.size(), 2u);

  // A reply that is not JSON at all fails to decode: reported, nothing retried.
  fake->Script({{Step::Reply, "not json at all"}});
  client->Proxy.GetDateTime(std::make_shared<Pallomir::Common::BaseRequest>());
  ASSERT_TRUE(Until([&] { return handler->exceptions.size() == 1; }));
  Settle();
  // Two requests, then one, then this one make 4; a re-send would have raised the count.
  EXPECT_EQ(fake->Count(), 4u);
}

TEST_F(WebClientFixture, ADeadWorkerIsRestartedWithoutTellingTheHost) {
  // This message ends the worker thread, leaving the ordinary request behind it in the queue.
  client->Send("GetDateTime", Pallomir::Common::MessageObject::Make(Poison{}));
  client->Proxy.GetDateTime(std::make_shared<Pallomir::Common::BaseRequest>());
  // Only waits and does not pump Update, so the restart is left to CheckThread.
  ASSERT_TRUE(harness::WaitFor([&] { return !client->ThreadAlived(); }));
  client->CheckThread();
  EXPECT_TRUE(client->ThreadAlived());
  // The waiting request survives the restart and is sent. The message that ended the worker did
  // not reach the exchange, so the count is 1.
  ASSERT_TRUE(Until([&] { return fake->Count() == 1u; }));
  EXPECT_TRUE(handler->exceptions.empty());
}

TEST_F(WebClientFixture, SyncComponentNoticesReachTheHost) {
  AppSync::Messages::SyncFailMessage ok, bad;
  bad.ErrorType = ErrorType::NOT_ENOUGH;
  // Only the first message of the list decides. A success in front hides the failure behind it,
  // and an empty list reports nothing.
  Sync().OnSyncFailed.Invoke({ok, bad});
  EXPECT_TRUE(handler->syncFails.empty());
  Sync().OnSyncFailed.Invoke({bad, ok});
  EXPECT_EQ(handler->syncFails, std::vector<ErrorType>{ErrorType::NOT_ENOUGH});
  Sync().OnSyncFailed.Invoke({});
  EXPECT_EQ(handler->syncFails.size(), 1u);

  Sync().OnVersionUpdate.Invoke(*App::Version::TryParse("1.4.2"));
  EXPECT_EQ(handler->versionUpdates, std::vector<std::string>{"1.4.2"});
  Sync().OnCheckOut.Invoke(App::CheckUpData{});
  EXPECT_EQ(handler->checkOuts, 1);

  // A sync reply that announces newer tables starts a version check.
  Sync().OnNextTablePatch.Invoke();
  // The notice goes to the table, which sends its check through this client; that is why the
  // fixture passes the client to Init.
  EXPECT_EQ(table.simpleChecks, 1);
  ASSERT_TRUE(Until([&] { return fake->Count() == 1u; }));
  EXPECT_NE(fake->Log()[0].url.find("/TableVersionCheckSimple"), std::string::npos);

  table.OnPatchFailed.Invoke("BT_AD");
  EXPECT_EQ(handler->patchFailed, std::vector<std::string>{"BT_AD"});
}

TEST_F(WebClientFixture, DisposeLetsGoOfEverything) {
  // Creating the exception is enough to report its code to the handler; it is not thrown.
  AppSync::LogicException before(ErrorType::NOT_ENOUGH, "before");
  EXPECT_EQ(handler->logicErrors, std::vector<int32_t>{100});
  int otherListener = 0;
  auto kept = table.OnPatchCompleted.Add([&] { ++otherListener; });

  client->Dispose();
  AppSync::LogicException after(ErrorType::NOT_ENOUGH, "after");
  // The count stays at 1, so disposal has also removed the hook that reports new exceptions.
  EXPECT_EQ(handler->logicErrors.size(), 1u);
  // The sync component outlives the client: its hooks must not reach the client.
  Sync().OnNextTablePatch.Invoke();
  Sync().OnVersionUpdate.Invoke(*App::Version::TryParse("2.0"));
  EXPECT_EQ(table.simpleChecks, 0);
  EXPECT_TRUE(handler->versionUpdates.empty());
  // The table outlives the client and must not keep a pointer to it.
  EXPECT_EQ(table.Client(), nullptr);
  // The table's start, failure and progress hooks are emptied; its completion
  // listeners are their owners' to remove.
  EXPECT_EQ(table.OnPatchFailed.Count(), 0u);
  EXPECT_EQ(table.OnPatchStart.Count(), 0u);
  table.OnPatchCompleted.Invoke();
  EXPECT_EQ(otherListener, 1);
  // The listener refers to a local variable while the table belongs to the fixture, so it has to
  // be removed before the test returns.
  table.OnPatchCompleted.Remove(kept);

  // Destroying a client that was already disposed must work, and the shared component must still
  // be able to raise its events afterwards.
  client.reset();
  EXPECT_NO_THROW(Sync().OnNextTablePatch.Invoke());
}

}  // namespace
