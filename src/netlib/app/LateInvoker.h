#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace App {

// Runs one action after a delay counted in whole seconds of game time on the current
// world's frame loop. With delayOnReserve every reservation while counting pushes the
// deadline back to the full delay (a debounce); without it a running countdown keeps
// its deadline. Main thread only.
class LateInvoker {
 public:
  static constexpr int32_t MillisecondDelay = 1000;
  static constexpr int32_t MinMillisecondTarget = 1000;

  // The delay is at least MinMillisecondTarget.
  LateInvoker(std::function<void()> _action, bool _delayOnReserve, int32_t _millisecondTarget);
  // A countdown still running ends without the action.
  ~LateInvoker();
  LateInvoker(const LateInvoker&) = delete;
  LateInvoker& operator=(const LateInvoker&) = delete;

  void Reserve();
  // A running countdown ends at its next step without the action.
  void Cancel();

  bool IsRun() const { return state_->isRun; }
  int32_t MillisecondTarget() const { return state_->millisecondTarget; }

 private:
  // Shared with the running countdown, which may outlive this object by a step.
  struct State {
    int32_t millisecondTarget = MinMillisecondTarget;
    bool delayOnReserve = false;
    int32_t currentTimeMillisecond = 0;
    std::function<void()> action;
    bool isRun = false;
    // Each countdown runs under the generation current when it began; a cancel moves
    // it on, so a countdown cancelled and reserved again within one step fires once.
    uint64_t generation = 0;
  };

  void RunTimerAsync();

  std::shared_ptr<State> state_;
};

}  // namespace App
