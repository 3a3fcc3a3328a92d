/*
 * Checks how ServerEventHandler turns sync events into one of two outcomes: the error is passed on
 * to the command that met it, or the syncing is stopped. OnGlobalError returns false for the first
 * and true for the second. The stop is heard through the OnStopSync hook on a later frame, so the
 * tests tick the world before they count stops. The other event methods are checked to reach the
 * same two outcomes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../engine/ServicesScope.h"
#include "connection/ServerEventHandler.h"
#include "engine/DataDirectory.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "netlib/AppHarness.h"
#include "netlib/app/Sync.h"
#include "netlib/common/LogicException.h"

namespace {

using AppSync::ErrorType;
using Framework::Net::ServerEventHandler;

// A sync component initialised over a fake exchange, and what its stop hook heard.
struct PolicyTest : ::testing::Test {
  engine::testing::ServicesScope services;
  engine::World world;
  harness::RecordingTable table;
  // Not owned here: the instance comes from getInstance, is initialised in SetUp and goes with its
  // game object in TearDown.
  App::Sync* sync = nullptr;
  int stops = 0;
  engine::ScopedSubscription stopped;
  ServerEventHandler policy;

  void SetUp() override {
    sync = App::Sync::getInstance();
    App::SyncParts parts;
    parts.table = &table;
    sync->Init("live/datas/", "acc-1", harness::DeskLogin(),
               std::make_shared<harness::RecordingHandler>(), nullptr, std::move(parts));
    stopped = sync->OnStopSync.Add([this] { ++stops; });
  }
  void TearDown() override {
    // Unsubscribes while the sync component still exists, as the next line destroys the object
    // that holds the hook.
    stopped.Reset();
    engine::DestroyImmediate(&sync->GetGameObject());
  }
};

TEST_F(PolicyTest, PassedOnCodesGoToTheCommandAndEveryOtherCodeStopsTheSyncingAFrameLater) {
  struct Case {
    int code;
    bool handled;
  };
  // The false rows are the passed-on codes. Stopping is the default, so unlisted values such as -3
  // and 424242 stop too. For example, 50 returns false and leaves stops at 0, while 60 returns
  // true and brings it to 1.
  const Case cases[] = {{1, false},    {7, false},   {8, false},     {50, false},   {55, false},
                        {101, false},  {102, false}, {103, false},   {301, false},  {302, false},
                        {303, false},  {700, false}, {10000, false}, {0, true},     {2, true},
                        {3, true},     {4, true},    {5, true},      {9, true},     {60, true},
                        {65, true},    {75, true},   {100, true},    {10001, true}, {-3, true},
                        {424242, true}};
  for (const auto& c : cases) {
    stops = 0;
    // A new capture for each code, so a line logged for an earlier one cannot satisfy the check.
    engine::LogCapture log;
    EXPECT_EQ(policy.OnGlobalError(static_cast<ErrorType>(c.code), {}), c.handled) << c.code;
    EXPECT_TRUE(log.Contains("OnGlobalError : ", engine::LogLevel::Error)) << c.code;
    // Never inside the call.
    EXPECT_EQ(stops, 0) << c.code;
    world.Tick(2);
    EXPECT_EQ(stops, c.handled ? 1 : 0) << c.code;
  }
}

TEST_F(PolicyTest, ASyncTimeOverOnTheServerDeletesTheLocalSyncFilesFirst) {
  // Saving creates the directory, without which the later check that it is gone would prove
  // nothing.
  sync->Save();
  const auto dir = engine::Services::GetData().Resolve(sync->DataDirectory());
  ASSERT_TRUE(std::filesystem::exists(dir));
  EXPECT_TRUE(policy.OnGlobalError(ErrorType::SERVER_SYNC_TIME_OVER, {}));
  // Checked before any tick: the files go inside the call, while the stop follows on a later
  // frame.
  EXPECT_FALSE(std::filesystem::exists(dir));
  world.Tick(2);
  EXPECT_EQ(stops, 1);
}

TEST_F(PolicyTest, EachEventEndsInTheSameDecision) {
  engine::LogCapture log;
  policy.OnPatchFailed("BT_ASSET");
  world.Tick(2);
  // A failed patch is the passed-on TABLE_NOT_FOUND: a line and nothing else.
  EXPECT_TRUE(log.Contains("OnGlobalError : TABLE_NOT_FOUND", engine::LogLevel::Error));
  EXPECT_EQ(stops, 0);

  // A transport failure and a rule failure inside the library end alike.
  policy.OnException(std::make_exception_ptr(std::runtime_error("connection reset")));
  world.Tick(2);
  EXPECT_EQ(stops, 1);
  policy.OnLogicError(AppSync::LogicException(ErrorType::CLIENT_LOGIC_EXCEPTION, "bad rule"));
  world.Tick(2);
  EXPECT_EQ(stops, 2);
  // The later of the two failures replaces the earlier one.
  EXPECT_EQ(policy.LastFatal(), ErrorType::CLIENT_LOGIC_EXCEPTION);

  policy.OnVersionUpdate(App::Version{});
  policy.OnCheckOut(App::CheckUpData{});
  world.Tick(2);
  // Both events fall between the same ticks, yet each gives its own stop, taking the count from 2
  // to 4.
  EXPECT_EQ(stops, 4);
  EXPECT_TRUE(log.Contains("Version Update", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("Check Out", engine::LogLevel::Error));

  // With nothing on the stop hook the fatal path still says handled.
  stopped.Reset();
  // Leaves the hook without listeners, so the count must stay at 4 although the event is still
  // reported as handled.
  sync->OnStopSync.Clear();
  EXPECT_TRUE(policy.OnGlobalError(ErrorType::BLOCKED, {}));
  world.Tick(2);
  EXPECT_EQ(stops, 4);
}

}  // namespace
