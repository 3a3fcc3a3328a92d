#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;
class RoutineScheduler;
template <typename T>
class Task;

// What a suspended routine waits for. Plain values so that the scheduler can
// test thousands of waiting routines a frame without calling into them.
enum class RoutineWait { None, Frame, ScaledTime, RealTime, Until, While, Routine, EndOfFrame };

struct RoutineState : std::enable_shared_from_this<RoutineState> {
  std::coroutine_handle<> frame;
  Behaviour* owner = nullptr;
  RoutineScheduler* scheduler = nullptr;
  RoutineWait wait = RoutineWait::None;
  uint64_t readyFrame = 0;
  double readyTime = 0;
  std::function<bool()> condition;
  std::shared_ptr<RoutineState> awaited;
  std::vector<std::weak_ptr<RoutineState>> waiters;
  uint64_t order = 0;   // place in start order
  bool queued = false;  // held by one of the scheduler's queues
  bool running = false;
  bool stopped = false;
  bool done = false;
  std::exception_ptr error;
};

// Handle to a started routine: empty when the routine finished within its first
// segment. Waiting on it (co_await handle) resumes when it ends.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
  explicit operator bool() const { return state_ != nullptr; }
  bool IsRunning() const { return state_ && !state_->done && !state_->stopped; }
  bool IsDone() const { return state_ && state_->done; }
  bool IsStopped() const { return state_ && state_->stopped; }
  const std::shared_ptr<RoutineState>& State() const { return state_; }
  bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

// Waits a routine can co_await.
struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
  explicit WaitForSeconds(double s) : seconds(s) {}
  double seconds;
};
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  double seconds;
};
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
};
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
};

// The return type of a routine: a coroutine that a behaviour starts with
// StartCoroutine and the frame loop resumes. It runs nothing until started.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // Suspends when a wait was set up, continues at once when it is already met.
  struct Suspend {
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { state->error = std::current_exception(); }

    Suspend await_transform(std::nullptr_t) { return await_transform(NextFrame{}); }
    Suspend await_transform(NextFrame);
    Suspend await_transform(WaitForEndOfFrame);
    Suspend await_transform(WaitForSeconds wait);
    Suspend await_transform(WaitForSecondsRealtime wait);
    Suspend await_transform(WaitUntil wait);
    Suspend await_transform(WaitWhile wait);
    Suspend await_transform(const RoutineHandle& other);
    // Starts the nested routine on the same behaviour and waits for its end.
    Suspend await_transform(Routine nested);
    template <typename T>
    auto await_transform(Task<T> task);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace engine
