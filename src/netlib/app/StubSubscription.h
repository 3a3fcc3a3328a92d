#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/Ref.h"
#include "netlib/app/Stub.h"
#include "netlib/app/Sync.h"
#include "netlib/app/WebClient.h"

namespace App {

// One handler on a reply event of the sync component's web client, removed when the handle
// goes or is reset. A web client built again or disposed meanwhile took its stub, and the
// handler with it, so there is nothing left to remove then. Main thread only.
class StubSubscription {
 public:
  template <class Reply>
  using Event = Pallomir::Common::CallbackList<std::shared_ptr<Reply>> Stub::*;

  StubSubscription() = default;
  // `sync` must have a web client.
  template <class Reply>
  StubSubscription(Sync& sync, Event<Reply> event,
                   std::function<void(const std::shared_ptr<Reply>&)> handler)
      : sync_(&sync), generation_(sync.ClientGeneration()) {
    const Pallomir::Common::CallbackId id = (sync.Client()->Stub.*event).Add(std::move(handler));
    remove_ = [event, id](WebClient& web) { (web.Stub.*event).Remove(id); };
  }
  StubSubscription(StubSubscription&& other) noexcept { *this = std::move(other); }
  StubSubscription& operator=(StubSubscription&& other) noexcept {
    if (this != &other) {
      Reset();
      sync_ = std::move(other.sync_);
      generation_ = other.generation_;
      remove_ = std::exchange(other.remove_, {});
    }
    return *this;
  }
  StubSubscription(const StubSubscription&) = delete;
  StubSubscription& operator=(const StubSubscription&) = delete;
  ~StubSubscription() { Reset(); }

  // Whether the handler is on the web client the sync component has now.
  bool Live() const { return remove_ && IsCurrent(sync_, generation_); }
  void Reset() {
    if (Live()) remove_(*sync_.Get()->Client());
    remove_ = {};
    sync_.Reset();
  }

  // Whether `sync` is alive and still has the web client of `generation`.
  static bool IsCurrent(const engine::Ref<Sync>& sync, uint64_t generation) {
    const Sync* s = sync.Get();
    return s != nullptr && s->Client() != nullptr && s->ClientGeneration() == generation;
  }

 private:
  engine::Ref<Sync> sync_;
  uint64_t generation_ = 0;
  std::function<void(WebClient&)> remove_;
};

}  // namespace App
