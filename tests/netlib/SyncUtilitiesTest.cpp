/*
 * Checks the calendar and id helpers of Extensions, its end-of-frame call, the device platform
 * text and the countdown of LateInvoker. The date cases are literal UTC times, while the tests
 * that need frames build a World and step it with Tick, so game time moves only when a test moves
 * it. The invoker tests share a fixture whose action notes the clock's time in a list, and the
 * length and values of that list show how often and when the action ran.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "netlib/app/Device.h"
#include "netlib/app/LateInvoker.h"
#include "netlib/sync/Extensions.h"

using AppSync::Extensions;
using engine::DateTime;
using engine::DateTimeKind;

namespace {

// The hour defaults to noon, so a case names one only where the time of day matters, such as
// midnight at the start of a Monday.
DateTime Utc(int y, int m, int d, int h = 12) {
  return DateTime(y, m, d, h, 0, 0, DateTimeKind::Utc);
}

TEST(SyncExtensionsTest, ItemIdRanges) {
  EXPECT_FALSE(Extensions::IsPackage(9999));
  EXPECT_TRUE(Extensions::IsPackage(10000));
  EXPECT_TRUE(Extensions::IsPackage(99999));
  EXPECT_FALSE(Extensions::IsPackage(100000));

  // These values fit whole division by 100000: 250001 gives 2, while 99999 and -5 both give 0.
  EXPECT_EQ(Extensions::GetItemType(99999), 0);
  EXPECT_EQ(Extensions::GetItemType(-5), 0);
  EXPECT_EQ(Extensions::GetItemType(100000), 1);
  EXPECT_EQ(Extensions::GetItemType(250001), 2);

  EXPECT_FALSE(Extensions::IsGacha(7));
  Extensions::GachaIds().insert(7);
  EXPECT_TRUE(Extensions::IsGacha(7));
  // The set of gacha ids outlives this test, so id 7 has to be taken out again or later tests in
  // the same process would see it.
  Extensions::GachaIds().clear();
}

// The calendar tests around the New Year week: Monday 30 Dec 2024 starts the week that
// holds 1 Jan 2025 (a Wednesday).
TEST(SyncExtensionsTest, CalendarTestsCompareDates) {
  struct Case {
    const char* what;
    DateTime time, now;
    bool nextDay, curWeek, curMonth;
  };
  // In a row the first date is the stored time and the second is now. The row with 1 Jan 2026
  // against 1 Jun 2025 expects curWeek to be true, so the week check has a lower bound at Monday
  // 00:00 but no upper one. The month check needs the year to match too: March 2024 is not the
  // current month in March 2025.
  const Case cases[] = {
      {"earlier today", Utc(2025, 1, 1, 1), Utc(2025, 1, 1, 23), false, true, true},
      {"yesterday, last day of the old year", Utc(2024, 12, 31), Utc(2025, 1, 1), true, true,
       false},
      {"Monday of the week, in the old year", Utc(2024, 12, 30, 0), Utc(2025, 1, 1), true, true,
       false},
      {"Sunday before the week", Utc(2024, 12, 29, 23), Utc(2025, 1, 1), true, false, false},
      {"reset on New Year's Day, next day", Utc(2025, 1, 1, 0), Utc(2025, 1, 2), true, true, true},
      {"a later year with an earlier day of the year", Utc(2026, 1, 1), Utc(2025, 6, 1), false,
       true, false},
      {"same month of another year", Utc(2024, 3, 10), Utc(2025, 3, 20), true, false, false},
      {"Sunday counts back to its Monday", Utc(2025, 3, 3, 0), Utc(2025, 3, 9, 23), true, true,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Extensions::IsNextDay(c.time, c.now), c.nextDay);
    EXPECT_EQ(Extensions::IsCurWeek(c.time, c.now), c.curWeek);
    EXPECT_EQ(Extensions::IsCurMonthly(c.time, c.now), c.curMonth);
  }
}

TEST(SyncExtensionsTest, TrimsAndDayOfWeek) {
  EXPECT_EQ(Extensions::TrimTime(DateTime(2025, 7, 15, 13, 45, 10, DateTimeKind::Utc)),
            DateTime(2025, 7, 15, DateTimeKind::Utc));
  EXPECT_EQ(Extensions::TrimMonth(DateTime(2025, 7, 15, 13, 45, 10, DateTimeKind::Utc)),
            DateTime(2025, 7, 1, DateTimeKind::Utc));
  // Days count from Monday as 1 to Sunday as 7, so Sunday closes the week; the week check above
  // relies on the same order.
  EXPECT_EQ(Extensions::DayOfWeek(Utc(2025, 3, 9)), 7);   // a Sunday
  EXPECT_EQ(Extensions::DayOfWeek(Utc(2025, 3, 10)), 1);  // a Monday

  engine::World world;
  // The overloads without a "now" argument read the clock of the running world, so a World must
  // exist and its time be set before they are called.
  world.GetClock().SetUtcNow(Utc(2025, 3, 9));
  EXPECT_EQ(Extensions::DayOfWeek(), 7);
  EXPECT_TRUE(Extensions::IsNextDay(Utc(2025, 3, 8)));
}

// Writes into the same journal as the delayed callback, which makes their order within a frame
// visible. The journal belongs to the test and must be set before the first Tick, because
// LateUpdate uses the pointer without a check.
class Recorder : public engine::Behaviour {
 public:
  std::vector<std::string>* journal = nullptr;
  void LateUpdate() override { journal->push_back("late"); }
};

TEST(SyncExtensionsTest, InvokeAfterFrameRunsAtTheEndOfTheFrame) {
  engine::World world;
  std::vector<std::string> journal;
  world.CreateGameObject("r")->AddComponent<Recorder>()->journal = &journal;

  // The call only queues the function and its argument; nothing may run before the frame ends.
  Extensions::InvokeAfterFrame<int>([&](int n) { journal.push_back("after " + std::to_string(n)); },
                                    3);
  EXPECT_TRUE(journal.empty());
  world.Tick();
  world.Tick();
  // The first frame gives "late" and then "after 3", so the callback comes after LateUpdate. The
  // second frame adds only "late", so a queued call runs once.
  EXPECT_EQ(journal, (std::vector<std::string>{"late", "after 3", "late"}));

  engine::LogCapture log;
  // The throw happens during the Tick below, not here. Neither call may let it out; it has to end
  // up in the log as an error.
  EXPECT_NO_THROW(Extensions::InvokeAfterFrame([] { throw std::runtime_error("boom"); }));
  EXPECT_NO_THROW(world.Tick());
  EXPECT_TRUE(log.Contains("boom", engine::LogLevel::Error));
}

TEST(DeviceTest, ServerPlatformText) {
  using engine::DevicePlatform;
  EXPECT_EQ(App::Device::ToServerPlatformString(DevicePlatform::Android), "android");
  // The Windows editor is presented to the server as android, and a platform without a mapping
  // keeps its own name.
  EXPECT_EQ(App::Device::ToServerPlatformString(DevicePlatform::WindowsEditor), "android");
  EXPECT_EQ(App::Device::ToServerPlatformString(DevicePlatform::IPhone), "ios");
  EXPECT_EQ(App::Device::ToServerPlatformString(DevicePlatform::LinuxDesktop), "LinuxDesktop");
}

// A world on the simulated clock and an invoker whose action notes the game time.
struct InvokerFixture : ::testing::Test {
  engine::World world;
  std::vector<double> fired;

  App::LateInvoker Make(bool delayOnReserve, int32_t target) {
    // The action captures the fixture, so an invoker must not outlive the test that made it.
    return App::LateInvoker([this] { fired.push_back(world.GetClock().Time()); }, delayOnReserve,
                            target);
  }
  // Runs frames until `seconds` of game time have passed since the world began.
  void RunTo(double seconds) {
    while (world.GetClock().Time() + 1e-9 < seconds) world.Tick();
  }
};

TEST_F(InvokerFixture, TargetHasAFloorOfOneSecond) {
  // Asking for 300 ms is raised to 1000 ms, so nothing has run at 0.5 s and the action comes at
  // about 1.0 s.
  auto invoker = Make(false, 300);
  EXPECT_EQ(invoker.MillisecondTarget(), 1000);
  invoker.Reserve();
  RunTo(0.5);
  EXPECT_TRUE(fired.empty());
  RunTo(1.1);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_NEAR(fired[0], 1.0, 0.05);
}

// Reserved at 0 s and again at 6.5 s: with delay on reserve the action runs between
// 10 and 11 s after the second reservation, without it at 10 s after the first.
TEST_F(InvokerFixture, AReservationWhileCountingDown) {
  struct Case {
    bool delayOnReserve;
    double earliest, latest;
  };
  // With delay the deadline moves to 6.5 + 10 = 16.5 s and may be met up to a second late. Without
  // delay the second reservation is ignored and 10 s stands. The 0.05 allows for the length of a
  // frame.
  for (const Case c : {Case{true, 16.5 - 0.05, 17.5}, Case{false, 10.0 - 0.05, 10.05}}) {
    SCOPED_TRACE(c.delayOnReserve);
    fired.clear();
    // Both cases use one world whose clock runs on, so the second begins near 30 s and times are
    // taken relative to this start.
    const double start = world.GetClock().Time();
    auto invoker = Make(c.delayOnReserve, 10000);
    invoker.Reserve();
    RunTo(start + 6.5);
    invoker.Reserve();
    RunTo(start + 30);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_GE(fired[0] - start, c.earliest);
    EXPECT_LE(fired[0] - start, c.latest);
    EXPECT_FALSE(invoker.IsRun());
  }
}

TEST_F(InvokerFixture, CancelStopsTheCountdownAndAFreshReserveCountsAgain) {
  auto invoker = Make(true, 10000);
  invoker.Reserve();
  RunTo(3);
  invoker.Cancel();
  RunTo(20);
  EXPECT_TRUE(fired.empty());

  invoker.Reserve();
  RunTo(40);
  ASSERT_EQ(fired.size(), 1u);
  // The clock stood at 20 s when the second reservation was made, so 20 + 10 = 30 s; time counted
  // before the cancel is not credited.
  EXPECT_NEAR(fired[0], 30.0, 0.05);
}

// The countdown that was cancelled must not come back to life under the new one.
TEST_F(InvokerFixture, CancelThenReserveWithinOneStepFiresOnce) {
  auto invoker = Make(true, 3000);
  invoker.Reserve();
  RunTo(1.5);
  invoker.Cancel();
  invoker.Reserve();
  RunTo(10);
  ASSERT_EQ(fired.size(), 1u);
  // The new countdown ends at 1.5 + 3 = 4.5 s, while the cancelled one would have ended at 3 s,
  // outside the tolerance.
  EXPECT_NEAR(fired[0], 4.5, 1.0);
}

TEST_F(InvokerFixture, AThrowingActionLeavesTheInvokerIdle) {
  int runs = 0;
  App::LateInvoker invoker(
      [&] {
        ++runs;
        throw std::runtime_error("action failed");
      },
      false, 1000);
  engine::LogCapture log;
  invoker.Reserve();
  RunTo(2);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(log.Contains("action failed", engine::LogLevel::Error));
  // The running state must be cleared even when the action throws, otherwise the next Reserve
  // would be taken for one made during a countdown.
  EXPECT_FALSE(invoker.IsRun());
  invoker.Reserve();
  RunTo(4);
  EXPECT_EQ(runs, 2);
}

TEST_F(InvokerFixture, ADestroyedInvokerNeverFires) {
  {
    // The invoker goes out of scope at 1 s, halfway through its 2 s countdown, and the world then
    // ticks on past the deadline.
    auto invoker = Make(false, 2000);
    invoker.Reserve();
    RunTo(1);
  }
  RunTo(5);
  EXPECT_TRUE(fired.empty());
}

}  // namespace
