#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Pallomir::Common {

// Ends a StaticHook subscription when it goes (or on Reset).
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      cancel_ = std::exchange(other.cancel_, {});
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (cancel_) std::exchange(cancel_, {})();
  }
  bool Active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

// A process-wide multicast hook. Subscribers hold a Subscription; once it is
// gone (and its destructor has returned) the callback is never called again, even
// by a call already running on another thread, so nothing reaches a destroyed
// subscriber. Callbacks run in subscription order, outside the list's lock, and
// may subscribe or unsubscribe from inside a call.
template <class... Args>
class StaticHook {
 public:
  using Callback = std::function<void(Args...)>;

  [[nodiscard]] Subscription Subscribe(Callback callback) {
    auto slot = std::make_shared<Slot>();
    slot->callback = std::move(callback);
    {
      std::lock_guard lock(list_->mutex);
      list_->slots.push_back(slot);
    }
    std::weak_ptr<List> weakList = list_;
    std::weak_ptr<Slot> weakSlot = slot;
    return Subscription([weakList, weakSlot] {
      auto s = weakSlot.lock();
      if (!s) return;
      {
        std::lock_guard callLock(s->callMutex);
        s->alive = false;
      }
      if (auto list = weakList.lock()) {
        std::lock_guard lock(list->mutex);
        std::erase(list->slots, s);
      }
    });
  }

  bool Empty() const {
    std::lock_guard lock(list_->mutex);
    return list_->slots.empty();
  }

  size_t Count() const {
    std::lock_guard lock(list_->mutex);
    return list_->slots.size();
  }

  void Invoke(Args... args) const {
    std::vector<std::shared_ptr<Slot>> snapshot;
    {
      std::lock_guard lock(list_->mutex);
      snapshot = list_->slots;
    }
    for (const auto& slot : snapshot) {
      std::lock_guard callLock(slot->callMutex);
      if (slot->alive) slot->callback(args...);
    }
  }

 private:
  struct Slot {
    std::recursive_mutex callMutex;  // a callback may end its own subscription
    bool alive = true;
    Callback callback;
  };

  struct List {
    std::mutex mutex;
    std::vector<std::shared_ptr<Slot>> slots;
  };

  // Shared with the subscriptions, so one that outlives its hook stays harmless.
  std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace Pallomir::Common
