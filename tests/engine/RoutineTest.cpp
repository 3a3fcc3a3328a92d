#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"

using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::World;
using Journal = std::vector<std::string>;

namespace {

// Journals its frame steps and the segments of the routines it runs.
class Runner : public engine::Behaviour {
 public:
  explicit Runner(Journal& j) : journal(j) {}
  Journal& journal;

  Routine Steps(std::string tag, int segments) {
    for (int i = 0; i < segments; ++i) {
      journal.push_back(tag + std::to_string(i));
      co_await NextFrame{};
    }
    journal.push_back(tag + "-end");
  }
  Routine AfterSeconds(double s) {
    co_await engine::WaitForSeconds(s);
    journal.push_back("seconds");
  }
  Routine Sleep(std::string tag, double s) {
    co_await engine::WaitForSeconds(s);
    journal.push_back(tag);
  }
  Routine AfterRealSeconds(double s) {
    co_await engine::WaitForSecondsRealtime(s);
    journal.push_back("real");
  }
  Routine Until(std::function<bool()> c) {
    co_await engine::WaitUntil(c);
    journal.push_back("until");
  }
  Routine While(std::function<bool()> c) {
    co_await engine::WaitWhile(c);
    journal.push_back("while");
  }
  // The condition is written inside the co_await, as step scripts write theirs.
  Routine UntilGone(engine::Ref<engine::GameObject> held) {
    co_await engine::WaitUntil([held] { return held == nullptr; });
    journal.push_back("gone");
  }
  Routine On(RoutineHandle other) {
    co_await other;
    journal.push_back("after-other");
  }
  Routine Nested() {
    journal.push_back("outer");
    co_await Steps("inner", 2);
    journal.push_back("outer-end");
  }
  Routine EndOfFrame() {
    co_await engine::WaitForEndOfFrame{};
    journal.push_back("end-of-frame");
  }
  Routine Throws() {
    co_await nullptr;
    throw std::runtime_error("Unsupported type");
  }

 protected:
  void Update() override { journal.push_back("Update"); }
  void LateUpdate() override { journal.push_back("LateUpdate"); }
};

class RoutineTest : public ::testing::Test {
 protected:
  World world;
  Journal journal;
  engine::GameObject* go = world.CreateGameObject("runner");
  Runner* runner = go->AddComponent<Runner>(journal);
};

}  // namespace

TEST_F(RoutineTest, FirstSegmentRunsAtOnceThenOncePerFrameBetweenUpdateAndLateUpdate) {
  world.Tick();
  journal.clear();
  RoutineHandle h = runner->StartCoroutine(runner->Steps("a", 2));
  EXPECT_TRUE(h.IsRunning());
  EXPECT_EQ(journal, (Journal{"a0"}));
  world.Tick(2);
  EXPECT_EQ(journal,
            (Journal{"a0", "Update", "a1", "LateUpdate", "Update", "a-end", "LateUpdate"}));
  EXPECT_TRUE(h.IsDone());
  // Finished within its first segment: an empty handle.
  EXPECT_FALSE(runner->StartCoroutine(runner->Steps("b", 0)));
}

TEST_F(RoutineTest, RoutinesResumeInStartOrder) {
  runner->StartCoroutine(runner->Steps("x", 1));
  runner->StartCoroutine(runner->Steps("y", 1));
  journal.clear();
  world.Tick();
  EXPECT_EQ(journal, (Journal{"Update", "x-end", "y-end", "LateUpdate"}));
}

TEST_F(RoutineTest, TimedWaitsUseScaledOrRealTime) {
  world.GetClock().SetTimeScale(0.5);
  runner->StartCoroutine(runner->AfterSeconds(1.0));
  runner->StartCoroutine(runner->AfterRealSeconds(1.0));
  auto count = [&](const std::string& s) { return std::count(journal.begin(), journal.end(), s); };
  world.Tick(59);
  EXPECT_EQ(count("real"), 0);
  world.Tick(1);  // 60 frames of 1/60 s of real time
  EXPECT_EQ(count("real"), 1);
  world.Tick(59);
  EXPECT_EQ(count("seconds"), 0);
  world.Tick(1);  // 1 s of game time at half speed
  EXPECT_EQ(count("seconds"), 1);
}

// Timed waits are kept by their due time, but those that end in the same frame resume in
// start order among the other waits, whatever their due times.
TEST_F(RoutineTest, WaitsThatEndInTheSameFrameResumeInStartOrder) {
  bool open = false;
  runner->StartCoroutine(runner->Sleep("late", 3.0));
  runner->StartCoroutine(runner->Until([&] { return open; }));
  RoutineHandle never = runner->StartCoroutine(runner->Sleep("never", std::nan("")));
  runner->StartCoroutine(runner->Sleep("early", 1.0));
  runner->StartCoroutine(runner->AfterRealSeconds(0));
  runner->StartCoroutine(runner->Sleep("mid", 2.0));
  world.Tick();
  EXPECT_EQ(journal, (Journal{"Update", "real", "LateUpdate"}));
  journal.clear();
  world.GetClock().SetTimeScale(600);  // the next frame spans 10 s
  open = true;
  world.Tick();
  EXPECT_EQ(journal, (Journal{"Update", "late", "until", "early", "mid", "LateUpdate"}));
  world.Tick(3);
  EXPECT_TRUE(never.IsRunning());  // a wait of no number of seconds never ends
}

TEST_F(RoutineTest, ConditionsAreTestedOnceAFrameFromTheNextFrame) {
  int tests = 0;
  bool flag = true;
  runner->StartCoroutine(runner->Until([&] {
    ++tests;
    return flag;
  }));
  EXPECT_EQ(tests, 0);  // true already, but not looked at before the next frame
  world.Tick();
  EXPECT_EQ(tests, 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "until"), 1);

  runner->StartCoroutine(runner->While([&] { return flag; }));
  world.Tick(3);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "while"), 0);
  flag = false;
  world.Tick();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "while"), 1);
}

TEST_F(RoutineTest, WaitingOnAnotherRoutineAndOnANestedOne) {
  RoutineHandle inner = runner->StartCoroutine(runner->Steps("i", 1));
  runner->StartCoroutine(runner->On(inner));
  runner->StartCoroutine(runner->On(RoutineHandle{}));  // empty handle: goes straight on
  journal.clear();
  world.Tick();
  // Resumed in the frame the awaited routine ended.
  EXPECT_EQ(journal, (Journal{"Update", "i-end", "after-other", "LateUpdate"}));

  journal.clear();
  runner->StartCoroutine(runner->Nested());
  world.Tick(2);
  EXPECT_EQ(journal, (Journal{"outer", "inner0", "Update", "inner1", "LateUpdate", "Update",
                              "inner-end", "outer-end", "LateUpdate"}));
}

TEST_F(RoutineTest, StoppedRoutinesEndAndTheirWaitersNeverResume) {
  RoutineHandle target = runner->StartCoroutine(runner->Steps("t", 5));
  RoutineHandle waiter = runner->StartCoroutine(runner->On(target));
  runner->StopCoroutine(target);
  EXPECT_TRUE(target.IsStopped());
  world.Tick(10);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "after-other"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "t1"), 0);
  EXPECT_TRUE(waiter.IsRunning());
  // Waiting on a handle that is already stopped: the same.
  runner->StartCoroutine(runner->On(target));
  world.Tick(2);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "after-other"), 0);

  runner->StopAllCoroutines();
  EXPECT_FALSE(waiter.IsRunning());
  world.Tick();
  EXPECT_EQ(world.GetRoutines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectStopsItsRoutines) {
  RoutineHandle h = runner->StartCoroutine(runner->Steps("s", 10));
  go->SetActive(false);
  EXPECT_TRUE(h.IsStopped());
  go->SetActive(true);
  journal.clear();
  world.Tick(2);
  EXPECT_EQ(journal, (Journal{"Update", "LateUpdate", "Update", "LateUpdate"}));

  // Disabling only the behaviour leaves its routines running.
  RoutineHandle kept = runner->StartCoroutine(runner->Steps("k", 10));
  runner->SetEnabled(false);
  world.Tick();
  EXPECT_TRUE(kept.IsRunning());

  world.Destroy(go);
  world.Tick();
  EXPECT_TRUE(kept.IsStopped());

  // An inactive object starts nothing.
  engine::LogCapture log;
  auto* off = world.CreateGameObject("off");
  auto* idle = off->AddComponent<Runner>(journal);
  off->SetActive(false);
  EXPECT_FALSE(idle->StartCoroutine(idle->Steps("z", 1)));
  EXPECT_TRUE(log.Contains("inactive", engine::LogLevel::Warning));
}

// GCC 12 destroys a closure made inside a co_await expression twice: a handle captured there
// must stay sound, for the waiting routine and for every other handle to the object.
TEST_F(RoutineTest, AHandleCapturedByAConditionInsideTheAwaitStaysSound) {
  static_assert(std::is_trivially_destructible_v<engine::Ref<engine::GameObject>>);
  engine::GameObject* target = world.CreateGameObject("target");
  engine::Ref<engine::GameObject> kept(target);
  runner->StartCoroutine(runner->UntilGone(kept));
  world.Tick();
  EXPECT_EQ(kept.Get(), target);
  world.Destroy(target);
  journal.clear();
  world.Tick(2);
  EXPECT_EQ(journal, (Journal{"Update", "LateUpdate", "Update", "gone", "LateUpdate"}));
  EXPECT_EQ(kept, nullptr);

  // A new object may take the gone one's record: the old handle still reads empty.
  engine::GameObject* next = world.CreateGameObject("next");
  engine::Ref<engine::GameObject> fresh(next);
  EXPECT_EQ(kept, nullptr);
  EXPECT_EQ(fresh.Get(), next);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
  engine::LogCapture log;
  RoutineHandle failing = runner->StartCoroutine(runner->Throws());
  RoutineHandle waiter = runner->StartCoroutine(runner->On(failing));
  RoutineHandle other = runner->StartCoroutine(runner->Steps("o", 3));
  world.Tick();
  EXPECT_TRUE(
      log.Contains("routine of Runner on 'runner': Unsupported type", engine::LogLevel::Error));
  EXPECT_TRUE(failing.IsDone());
  EXPECT_TRUE(waiter.IsDone());
  world.Tick(3);
  EXPECT_TRUE(other.IsDone());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "o-end"), 1);
}

TEST_F(RoutineTest, EndOfFrameWaitersRunAfterDeferredDestroys) {
  auto* doomed = world.CreateGameObject("doomed");
  engine::Ref<engine::GameObject> ref(doomed);
  world.Tick();
  journal.clear();
  world.Destroy(doomed);
  bool goneAtEnd = false;
  runner->StartCoroutine(runner->EndOfFrame());
  runner->StartCoroutine(runner->Until([&] { return true; }));
  world.AddSystem(engine::FramePhase::Animation, [&] { journal.push_back("animation"); });
  // Runs at the end of the coming frame, after the destroy.
  runner->StartCoroutine([](engine::Ref<engine::GameObject> r, bool& out) -> Routine {
    co_await engine::WaitForEndOfFrame{};
    out = r == nullptr;
  }(ref, goneAtEnd));
  world.Tick();
  EXPECT_EQ(journal, (Journal{"Update", "until", "LateUpdate", "animation", "end-of-frame"}));
  EXPECT_TRUE(goneAtEnd);
}

namespace {

// Starts a one-second wait from its first Update and counts the frames until it fires.
class SelfTimer : public engine::Behaviour {
 public:
  int frames = 0;
  bool fired = false;

 protected:
  void Update() override {
    if (frames++ == 0) StartCoroutine(Wait());
  }
  Routine Wait() {
    co_await engine::WaitForSeconds(1.0);
    fired = true;
  }
};

}  // namespace

TEST(RoutineTiming, AWaitStartedInsideAFrameLastsItsWholeFrames) {
  World world;
  auto* timer = world.CreateGameObject("t")->AddComponent<SelfTimer>();
  world.Tick(60);
  EXPECT_FALSE(timer->fired);
  world.Tick();  // sixty frames after the one that started it
  EXPECT_TRUE(timer->fired);
}
