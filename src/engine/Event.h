#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

// What a subscription needs of its event without knowing the event's arguments.
class EventCore {
 public:
  virtual ~EventCore() = default;
  virtual bool Remove(uint64_t id) = 0;
};

}  // namespace detail

// A handle to one handler added to an Event. Copyable; it does not keep the event alive, and
// removing through it after the event is gone does nothing.
class Subscription {
 public:
  Subscription() = default;

  uint64_t Id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const Subscription& other) const {
    return id_ == other.id_ && !owner_.owner_before(other.owner_) &&
           !other.owner_.owner_before(owner_);
  }

  // Removes the handler from its event if both are still there; true when it was.
  bool Unsubscribe() const {
    auto owner = owner_.lock();
    return owner && owner->Remove(id_);
  }

 private:
  template <typename... Args>
  friend class Event;
  Subscription(uint64_t id, std::weak_ptr<detail::EventCore> owner)
      : id_(id), owner_(std::move(owner)) {}

  uint64_t id_ = 0;
  std::weak_ptr<detail::EventCore> owner_;
};

// Owns a subscription and removes it when destroyed, so a subscriber that goes away leaves
// no handler behind. Safe when the event died first.
class ScopedSubscription {
 public:
  ScopedSubscription() = default;
  ScopedSubscription(Subscription subscription)  // NOLINT: implicit from Add's result
      : subscription_(std::move(subscription)) {}
  ScopedSubscription(ScopedSubscription&& other) noexcept
      : subscription_(std::exchange(other.subscription_, {})) {}
  ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
    if (this != &other) {
      Reset();
      subscription_ = std::exchange(other.subscription_, {});
    }
    return *this;
  }
  ScopedSubscription(const ScopedSubscription&) = delete;
  ScopedSubscription& operator=(const ScopedSubscription&) = delete;
  ~ScopedSubscription() { Reset(); }

  void Reset() {
    subscription_.Unsubscribe();
    subscription_ = {};
  }
  // Gives up ownership: the handler stays until removed otherwise.
  Subscription Release() { return std::exchange(subscription_, {}); }
  const Subscription& Get() const { return subscription_; }
  explicit operator bool() const { return static_cast<bool>(subscription_); }

 private:
  Subscription subscription_;
};

// A multicast event. Invoke runs a snapshot of the handlers taken when it starts, as a .NET
// delegate does: a handler added meanwhile waits for the next Invoke, and a handler removed
// meanwhile (even by an earlier handler of the same Invoke) still runs this once. Handlers
// run in the order added; an exception leaves Invoke and skips the rest. Main thread only.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  // The handlers and their subscriptions travel with the moved event.
  Event(Event&& other) noexcept : state_(std::exchange(other.state_, std::make_shared<State>())) {}
  Event& operator=(Event&& other) noexcept {
    if (this != &other) state_ = std::exchange(other.state_, std::make_shared<State>());
    return *this;
  }

  // An empty handler adds nothing and gives an empty subscription.
  Subscription Add(Handler handler) {
    if (!handler) return {};
    const uint64_t id = ++state_->lastId;
    state_->handlers.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return Subscription(id, state_);
  }
  // False when the subscription is empty, already removed or of another event.
  bool Remove(const Subscription& subscription) {
    if (subscription.owner_.lock() != state_) return false;
    return state_->Remove(subscription.id_);
  }
  void Clear() { state_->handlers.clear(); }
  size_t Count() const { return state_->handlers.size(); }

  // Assigning a handler replaces the whole list, as assigning a .NET delegate does (an
  // empty handler leaves the list empty); the subscriptions of the handlers it drops
  // remove nothing any more.
  Event& operator=(Handler handler) {
    Clear();
    Add(std::move(handler));
    return *this;
  }

  void Invoke(Args... args) const {
    // The snapshot also keeps each handler alive while it runs, even if it removes itself or
    // destroys the object that owns this event.
    std::vector<std::shared_ptr<Handler>> snapshot;
    snapshot.reserve(state_->handlers.size());
    for (const auto& entry : state_->handlers) snapshot.push_back(entry.handler);
    for (const auto& handler : snapshot) (*handler)(args...);
  }
  void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

  Subscription operator+=(Handler handler) { return Add(std::move(handler)); }
  bool operator-=(const Subscription& subscription) { return Remove(subscription); }

 private:
  struct Entry {
    uint64_t id;
    std::shared_ptr<Handler> handler;
  };
  struct State : detail::EventCore {
    bool Remove(uint64_t id) override {
      for (auto it = handlers.begin(); it != handlers.end(); ++it) {
        if (it->id == id) {
          handlers.erase(it);
          return true;
        }
      }
      return false;
    }
    uint64_t lastId = 0;
    std::vector<Entry> handlers;
  };

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
