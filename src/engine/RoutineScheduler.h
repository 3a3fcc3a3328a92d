#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class World;

// Runs the routines of one world: resumes them in start order once their wait
// is met, and ends them when stopped or when their owner goes.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world) : world_(world) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the first segment at once; an empty handle when that already ended it.
  RoutineHandle Start(Behaviour* owner, Routine routine);
  void Stop(const std::shared_ptr<RoutineState>& state);

  // The frame's routine step and its end-of-frame step.
  void ResumeDue();
  void ResumeEndOfFrame();

  size_t Count() const { return routines_.size(); }
  // Ends every routine without running any more of it (the world is going).
  void Clear();

  // Where the waits of a routine suspended now become due.
  uint64_t NextFrameNumber() const;
  uint64_t EndOfFrameNumber() const;
  double GameTime() const;
  double RealTime() const;
  void WaitAtEndOfFrame(RoutineState* state);

 private:
  void Resume(RoutineState* state);
  void Finish(RoutineState* state);
  bool IsDue(RoutineState& state);
  void Compact();

  World& world_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<std::shared_ptr<RoutineState>> endOfFrame_;
  bool inEndOfFrame_ = false;
};

}  // namespace engine
