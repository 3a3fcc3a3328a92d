#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace server {

// The open connections of a server, each in the state it is in, so that a server
// at its cap can pick the connection to give up: the one idle longest, else the
// one that has been sending its request longest, never one whose request is being
// answered. Thread-safe.
template <class Handle>
class ConnectionRegistry {
 public:
  enum class State { Idle, Reading, Busy };
  using Id = uint64_t;

  Id Add(Handle handle, State state) {
    std::lock_guard lock(mutex_);
    Id id = ++lastId_;
    auto& queue = queues_[Index(state)];
    queue.push_back(Entry{id, std::move(handle)});
    where_.emplace(id, Place{state, std::prev(queue.end())});
    return id;
  }

  // Moves the connection to the back of its new state's queue; nothing for a
  // connection already removed.
  void Set(Id id, State state) {
    std::lock_guard lock(mutex_);
    auto it = where_.find(id);
    if (it == where_.end()) return;
    auto& place = it->second;
    auto& to = queues_[Index(state)];
    to.splice(to.end(), queues_[Index(place.state)], place.entry);
    place.state = state;
  }

  void Remove(Id id) {
    std::lock_guard lock(mutex_);
    auto it = where_.find(id);
    if (it == where_.end()) return;
    queues_[Index(it->second.state)].erase(it->second.entry);
    where_.erase(it);
  }

  // Takes the connection to give up out of the registry: the oldest idle one,
  // else the oldest still reading; none when every connection is busy.
  std::optional<Handle> TakeOldest() {
    std::lock_guard lock(mutex_);
    for (State state : {State::Idle, State::Reading}) {
      auto& queue = queues_[Index(state)];
      if (queue.empty()) continue;
      Entry entry = std::move(queue.front());
      queue.pop_front();
      where_.erase(entry.id);
      return std::move(entry.handle);
    }
    return std::nullopt;
  }

  // Every handle, oldest first within each state.
  std::vector<Handle> All() const {
    std::lock_guard lock(mutex_);
    std::vector<Handle> all;
    all.reserve(where_.size());
    for (const auto& queue : queues_)
      for (const auto& entry : queue) all.push_back(entry.handle);
    return all;
  }

  size_t Size() const {
    std::lock_guard lock(mutex_);
    return where_.size();
  }

  size_t Count(State state) const {
    std::lock_guard lock(mutex_);
    return queues_[Index(state)].size();
  }

 private:
  struct Entry {
    Id id;
    Handle handle;
  };
  using Queue = std::list<Entry>;
  struct Place {
    State state;
    typename Queue::iterator entry;
  };
  static size_t Index(State state) { return static_cast<size_t>(state); }

  mutable std::mutex mutex_;
  Id lastId_ = 0;
  std::array<Queue, 3> queues_;
  std::unordered_map<Id, Place> where_;
};

}  // namespace server
