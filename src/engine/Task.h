#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"

namespace engine {

namespace detail {

// Frames of unfinished tasks belong to the world current when they began: a
// world that goes ends them, so that no suspended flow outlives it.
void* TrackTaskFrame(const void* promise, std::coroutine_handle<> frame);
void UntrackTaskFrame(void* world, const void* promise);

// Completion shared by a task, its coroutine and whoever waits on it. Touched
// on the main thread only: other threads complete through the world's queue.
struct TaskStateBase {
  bool done = false;
  std::exception_ptr error;
  // Set once anyone looked at the outcome. A flow that fails before its
  // caller could wait (its first step throws) is still handled when the
  // caller checks it afterwards, so an unseen error is only known when the
  // last handle lets go.
  mutable bool observed = false;
  std::vector<std::coroutine_handle<>> continuations;
  std::vector<std::function<void()>> callbacks;

  TaskStateBase() = default;
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;
  ~TaskStateBase() {
    if (!error || observed) return;
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Log::Error("Task failed and nobody looked: {}", e.what());
    } catch (...) {
      Log::Error("Task failed and nobody looked");
    }
  }

  void Complete() {
    done = true;
    if (!continuations.empty() || !callbacks.empty()) observed = true;
    auto conts = std::move(continuations);
    auto calls = std::move(callbacks);
    for (auto& c : calls) c();
    for (auto h : conts) h.resume();
  }
};

template <typename T>
struct TaskState : TaskStateBase {
  std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

template <typename T>
struct TaskPromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
  void* world = nullptr;

  TaskPromiseBase() = default;
  TaskPromiseBase(const TaskPromiseBase&) = delete;
  TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
  ~TaskPromiseBase() {
    if (world) UntrackTaskFrame(world, this);
  }
  template <typename P>
  void Track(std::coroutine_handle<P> frame) {
    world = TrackTaskFrame(this, frame);
  }

  std::suspend_never initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
      // The frame goes first: waiters resumed below may outlive it by far.
      auto state = h.promise().state;
      h.destroy();
      state->Complete();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() { state->error = std::current_exception(); }
};

// What a task handle offers whatever its value type: state, completion callbacks and
// the awaiter steps.
template <typename T>
class TaskHandle {
 public:
  using State = TaskState<T>;

  TaskHandle() = default;
  explicit TaskHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}

  bool IsValid() const { return state_ != nullptr; }
  bool IsDone() const { return state_ && state_->done; }
  bool IsFaulted() const {
    if (!IsDone()) return false;
    state_->observed = true;
    return state_->error != nullptr;
  }
  std::exception_ptr Error() const {
    if (!state_) return nullptr;
    if (state_->done) state_->observed = true;
    return state_->error;
  }
  // Runs on the main thread when the task ends (at once when it has).
  void OnCompleted(std::function<void()> callback) const {
    if (IsDone()) {
      state_->observed = true;
      callback();
    } else {
      state_->callbacks.push_back(std::move(callback));
    }
  }

  bool await_ready() const { return IsDone(); }
  void await_suspend(std::coroutine_handle<> h) const { state_->continuations.push_back(h); }

  const std::shared_ptr<State>& GetState() const { return state_; }

 protected:
  // Throws unless the task finished without an error.
  void CheckFinished() const {
    if (!IsDone()) throw std::logic_error("Task not finished");
    state_->observed = true;
    if (state_->error) std::rethrow_exception(state_->error);
  }

  std::shared_ptr<State> state_;
};

}  // namespace detail

// An asynchronous flow (sign-in, connect). It starts when called and runs until
// its first wait; waits resume on the main thread in the frame loop. co_await
// of a task gives its value or rethrows its error.
template <typename T = void>
class Task : public detail::TaskHandle<T> {
 public:
  using State = detail::TaskState<T>;

  struct promise_type : detail::TaskPromiseBase<T> {
    Task get_return_object() {
      this->Track(std::coroutine_handle<promise_type>::from_promise(*this));
      return Task(this->state);
    }
    template <typename U>
    void return_value(U&& v) {
      this->state->value.emplace(std::forward<U>(v));
    }
  };

  using detail::TaskHandle<T>::TaskHandle;

  // The value of a finished task; rethrows its error.
  T& Result() const {
    this->CheckFinished();
    return *this->state_->value;
  }
  T await_resume() const { return Result(); }
};

template <>
class Task<void> : public detail::TaskHandle<void> {
 public:
  using State = detail::TaskState<void>;

  struct promise_type : detail::TaskPromiseBase<void> {
    Task get_return_object() {
      this->Track(std::coroutine_handle<promise_type>::from_promise(*this));
      return Task(this->state);
    }
    void return_void() {}
  };

  using detail::TaskHandle<void>::TaskHandle;

  void Result() const { CheckFinished(); }
  void await_resume() const { Result(); }
};

// A routine waiting on a task is polled once a frame like WaitUntil, and gets
// the task's value (or its error) when it resumes.
template <typename T>
auto Routine::promise_type::await_transform(Task<T> task) {
  struct Awaiter {
    Task<T> task;
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    decltype(auto) await_resume() const { return task.await_resume(); }
  };
  bool ready = task.IsDone();
  if (!ready) {
    auto taskState = task.GetState();
    await_transform(WaitUntil([taskState] { return taskState->done; }));
  }
  return Awaiter{std::move(task), ready};
}

}  // namespace engine
