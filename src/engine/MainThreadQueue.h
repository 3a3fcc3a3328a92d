#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread from any thread; the frame loop drains it.
class MainThreadQueue {
 public:
  void Post(std::function<void()> work);
  // Runs what was queued before the call; work posted meanwhile waits a frame.
  void Drain();
  bool Empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine
