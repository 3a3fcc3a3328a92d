#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Pallomir::Common {

using CallbackId = std::uint64_t;

inline CallbackId NextCallbackId() {
  static std::atomic<CallbackId> next{1};
  return next.fetch_add(1);
}

// A multicast callback list owned by one object and changed on one thread (the
// client's events, a stub's reply events, a handler's SendBefore). It is a value:
// copying it takes the list as it is at that moment, which is how a queued event
// keeps the callbacks registered when it was made. Each entry has an id for
// removal and a name for error reports.
template <class... Args>
class CallbackList {
 public:
  using Callback = std::function<void(Args...)>;

  struct Entry {
    CallbackId id;
    std::string name;
    Callback callback;
  };

  CallbackId Add(Callback callback, std::string name = {}) {
    return AddWithId(NextCallbackId(), std::move(callback), std::move(name));
  }
  CallbackId AddWithId(CallbackId id, Callback callback, std::string name = {}) {
    entries_.push_back(Entry{id, std::move(name), std::move(callback)});
    return id;
  }
  bool Remove(CallbackId id) {
    return std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }) > 0;
  }
  // Assigning one callback replaces the whole list.
  CallbackList& operator=(Callback callback) {
    entries_.clear();
    if (callback) Add(std::move(callback));
    return *this;
  }
  void Clear() { entries_.clear(); }
  bool Empty() const { return entries_.empty(); }
  size_t Count() const { return entries_.size(); }
  explicit operator bool() const { return !entries_.empty(); }
  const std::vector<Entry>& Entries() const { return entries_; }

  // Runs a snapshot, so callbacks may change the list while it runs.
  void Invoke(Args... args) const {
    auto snapshot = entries_;
    for (const auto& e : snapshot) e.callback(args...);
  }

 private:
  std::vector<Entry> entries_;
};

}  // namespace Pallomir::Common
