#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/TaskCompletionSource.h"
#include "engine/World.h"

using engine::Task;
using engine::TaskCompletionSource;
using engine::World;

namespace {

Task<int> SignIn(Task<std::string> reply, std::thread::id* resumedOn) {
  std::string id = co_await reply;
  *resumedOn = std::this_thread::get_id();
  if (id.empty()) throw std::runtime_error("Sign-in failed");
  co_return static_cast<int>(id.size());
}

Task<> Connect(Task<int> signIn, std::string* log) {
  try {
    int n = co_await signIn;
    *log += "signed in " + std::to_string(n);
  } catch (const std::exception& e) {
    *log += e.what();
  }
  co_await World::Current().Delay(0.5);
  *log += "; connected";
}

}  // namespace

TEST(TaskTest, WorkFromAnotherThreadResumesTheFlowOnTheMainThread) {
  World world;
  TaskCompletionSource<std::string> reply;
  std::thread::id resumedOn;
  std::string log;
  Task<> flow = Connect(SignIn(reply.GetTask(), &resumedOn), &log);
  EXPECT_FALSE(flow.IsDone());

  std::thread([&] {
    reply.SetResult("user-42");
    reply.SetResult("ignored: only the first result counts");
  }).join();
  EXPECT_EQ(log, "");  // nothing resumes off the main thread
  world.Tick();
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
  EXPECT_EQ(log, "signed in 7");
  world.Advance(0.5);
  EXPECT_EQ(log, "signed in 7; connected");
  EXPECT_TRUE(flow.IsDone());
  EXPECT_FALSE(flow.IsFaulted());
}

TEST(TaskTest, ErrorsReachTheAwaiterOrTheLogWhenNobodyLooks) {
  World world;
  engine::LogCapture capture;
  TaskCompletionSource<std::string> reply;
  std::thread::id ignored;
  std::string log;
  Task<> flow = Connect(SignIn(reply.GetTask(), &ignored), &log);
  reply.SetResult("");
  world.Tick();
  EXPECT_EQ(log, "Sign-in failed");
  EXPECT_FALSE(capture.Contains("Sign-in failed"));

  // A failure its caller checks afterwards was handled, even though nobody
  // waited when it happened; one nobody ever looks at is logged when it goes.
  TaskCompletionSource<std::string> checked;
  Task<int> early = SignIn(checked.GetTask(), &ignored);
  checked.SetException(std::make_exception_ptr(std::runtime_error("checked timeout")));
  world.Tick();
  EXPECT_TRUE(early.IsFaulted());
  EXPECT_THROW(early.Result(), std::runtime_error);
  early = {};
  EXPECT_FALSE(capture.Contains("checked timeout"));

  TaskCompletionSource<std::string> lonely;
  {
    Task<int> orphan = SignIn(lonely.GetTask(), &ignored);
    lonely.SetException(std::make_exception_ptr(std::runtime_error("lost timeout")));
    world.Tick();
    EXPECT_FALSE(capture.Contains("lost timeout"));
  }
  EXPECT_TRUE(capture.Contains("lost timeout", engine::LogLevel::Error));
  world.Advance(1);
}

namespace {

class Waiter : public engine::Behaviour {
 public:
  int got = 0;
  bool ended = false;
  engine::Routine Await(Task<int> task) { got = co_await task; }
  engine::Routine AwaitEnd(Task<> task) {
    co_await task;
    ended = true;
  }
};

}  // namespace

TEST(TaskTest, RoutinesCanWaitOnTasksAndPostedWorkRunsNextFrame) {
  World world;
  auto* w = world.CreateGameObject("w")->AddComponent<Waiter>();
  TaskCompletionSource<int> source;
  w->StartCoroutine(w->Await(source.GetTask()));
  w->StartCoroutine(w->AwaitEnd(world.Delay(0)));
  source.SetResult(5);
  int posted = 0;
  std::thread([&] { world.Post([&] { ++posted; }); }).join();
  EXPECT_EQ(posted, 0);
  world.Tick();  // completes the task; the routine sees it at its step
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(w->got, 5);
  world.Tick();
  EXPECT_TRUE(w->ended);
}

TEST(TaskTest, AWorldThatGoesEndsItsUnfinishedFlows) {
  // Under the leak checker this fails when suspended frames outlive the world.
  auto world = std::make_unique<World>();
  TaskCompletionSource<std::string> never;
  std::thread::id ignored;
  std::string log;
  Task<> flow = Connect(SignIn(never.GetTask(), &ignored), &log);
  world->Tick();
  world.reset();
  EXPECT_FALSE(flow.IsDone());
  EXPECT_TRUE(never.SetResult("late"));  // taken, but with the world gone nothing runs
  EXPECT_FALSE(flow.IsDone());
}
