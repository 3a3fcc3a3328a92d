#include "engine/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::Event;
using engine::ScopedSubscription;
using engine::Subscription;

TEST(Event, RunsHandlersInOrderAndRemovesByHandle) {
  Event<int, const std::string&> event;
  std::vector<std::string> calls;
  const Subscription first =
      event.Add([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
  const Subscription second = event +=
      [&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); };
  EXPECT_FALSE(event.Add(nullptr));
  EXPECT_EQ(event.Count(), 2u);
  event.Invoke(1, "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x"}));

  Event<int, const std::string&> other;
  EXPECT_FALSE(other.Remove(first));  // a handle only works on its own event
  EXPECT_TRUE(event.Remove(first));
  EXPECT_FALSE(event.Remove(first));
  EXPECT_FALSE(event.Remove(Subscription{}));
  event(2, "y");
  EXPECT_EQ(calls.back(), "b2y");
  EXPECT_EQ(calls.size(), 3u);

  EXPECT_TRUE(event -= second);
  EXPECT_EQ(event.Count(), 0u);
  event.Add([](int, const std::string&) {});
  event.Clear();
  EXPECT_EQ(event.Count(), 0u);
}

TEST(Event, InvokeRunsTheSnapshotTakenWhenItStarted) {
  Event<> event;
  std::vector<std::string> calls;
  Subscription self, victim;
  event.Add([&] {
    calls.push_back("remover");
    event.Remove(victim);
    event.Add([&] { calls.push_back("late"); });
  });
  self = event.Add([&] {
    calls.push_back("once");
    event.Remove(self);
  });
  victim = event.Add([&] { calls.push_back("victim"); });

  event.Invoke();
  // The victim was removed by an earlier handler but still ran from the snapshot; the handler
  // added meanwhile waits for the next Invoke.
  EXPECT_EQ(calls, (std::vector<std::string>{"remover", "once", "victim"}));

  calls.clear();
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"remover", "late"}));

  Event<> clearing;
  int ran = 0;
  clearing.Add([&] { clearing.Clear(); });
  clearing.Add([&] { ++ran; });
  clearing.Invoke();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(clearing.Count(), 0u);
}

TEST(Event, AHandlerMayDestroyTheEventItRunsFrom) {
  auto event = std::make_unique<Event<int>>();
  int seen = 0;
  auto token = std::make_shared<int>(7);
  ScopedSubscription later;
  event->Add([&, token](int n) {
    event.reset();  // the closure, and its captured token, must survive this call
    seen += n + *token;
  });
  later = event->Add([&](int n) { seen += n; });
  event->Invoke(1);
  EXPECT_EQ(event, nullptr);
  EXPECT_EQ(seen, 9);  // the snapshot still reached the second handler
  later.Reset();       // its event is gone: nothing to remove, nothing to crash
}

TEST(Event, ScopedSubscriptionsRemoveThemselvesAndOutliveTheirEvent) {
  Event<int> event;
  int total = 0;
  {
    ScopedSubscription scoped = event.Add([&](int n) { total += n; });
    EXPECT_EQ(event.Count(), 1u);
    event.Invoke(1);
    ScopedSubscription moved = std::move(scoped);
    EXPECT_FALSE(scoped);
    EXPECT_TRUE(moved);
    event.Invoke(10);
  }
  EXPECT_EQ(event.Count(), 0u);
  event.Invoke(100);
  EXPECT_EQ(total, 11);

  Subscription released;
  {
    ScopedSubscription scoped = event.Add([&](int n) { total += n; });
    released = scoped.Release();
  }
  EXPECT_EQ(event.Count(), 1u);
  EXPECT_TRUE(released.Unsubscribe());
  EXPECT_FALSE(released.Unsubscribe());

  // A subscriber outliving its event, as with a hook torn down before the objects on it.
  ScopedSubscription survivor;
  Subscription plain;
  {
    Event<int> shortLived;
    survivor = shortLived.Add([](int) {});
    plain = shortLived.Add([](int) {});
  }
  EXPECT_FALSE(plain.Unsubscribe());
  survivor.Reset();
  EXPECT_FALSE(survivor);
}

TEST(Event, MovingAnEventKeepsItsHandlersAndSubscriptions) {
  Event<> original;
  int ran = 0;
  ScopedSubscription scoped = original.Add([&] { ++ran; });
  Event<> moved = std::move(original);
  moved.Invoke();
  original.Invoke();
  EXPECT_EQ(ran, 1);
  scoped.Reset();
  EXPECT_EQ(moved.Count(), 0u);
  original.Add([&] { ran += 10; });  // the moved-from event is empty but usable
  original.Invoke();
  EXPECT_EQ(ran, 11);
}

TEST(Event, AssigningAHandlerReplacesTheWholeList) {
  Event<int> event;
  std::vector<std::string> calls;
  ScopedSubscription dropped =
      event.Add([&](int n) { calls.push_back("old" + std::to_string(n)); });
  event.Add([&](int n) { calls.push_back("other" + std::to_string(n)); });

  event = [&](int n) { calls.push_back("new" + std::to_string(n)); };
  event.Invoke(1);
  EXPECT_EQ(calls, std::vector<std::string>{"new1"});
  EXPECT_EQ(event.Count(), 1u);
  // The handle of a dropped handler must not take the new one with it.
  dropped.Reset();
  EXPECT_EQ(event.Count(), 1u);

  event = nullptr;
  EXPECT_EQ(event.Count(), 0u);
}
