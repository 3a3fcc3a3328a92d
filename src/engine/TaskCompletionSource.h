#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <utility>

#include "engine/MainThreadQueue.h"
#include "engine/Task.h"

namespace engine {

// The producer side of a Task, for results that arrive on another thread (a
// network reply, a platform callback). Setting it from any thread resumes the
// waiters on the main thread in the next frame; only the first setting counts.
template <typename T = void>
class TaskCompletionSource {
 public:
  // Bound to the current world's main-thread queue.
  TaskCompletionSource();

  Task<T> GetTask() const { return Task<T>(shared_->state); }

  template <typename... U>
  bool SetResult(U&&... value) {
    if (shared_->set.exchange(true)) return false;
    auto state = shared_->state;
    if constexpr (std::is_void_v<T>) {
      Deliver([state] { state->Complete(); });
    } else {
      Deliver([state, v = T(std::forward<U>(value)...)]() mutable {
        state->value.emplace(std::move(v));
        state->Complete();
      });
    }
    return true;
  }
  bool SetException(std::exception_ptr error) {
    if (shared_->set.exchange(true)) return false;
    auto state = shared_->state;
    Deliver([state, error] {
      state->error = error;
      state->Complete();
    });
    return true;
  }

 private:
  struct Shared {
    std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();
    std::atomic<bool> set{false};
  };
  template <typename F>
  void Deliver(F&& f) {
    // A world that is gone takes no more work.
    if (auto queue = queue_.lock()) queue->Post(std::forward<F>(f));
  }

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::weak_ptr<MainThreadQueue> queue_;
};

}  // namespace engine

#include "engine/World.h"

namespace engine {

template <typename T>
TaskCompletionSource<T>::TaskCompletionSource() : queue_(World::Current().MainQueue()) {}

}  // namespace engine
