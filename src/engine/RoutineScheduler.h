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

  // Routines that neither ended nor were stopped.
  size_t Count() const;
  // Ends every routine without running any more of it (the world is going).
  void Clear();

  // Where the waits of a routine suspended now become due.
  uint64_t NextFrameNumber() const;
  uint64_t EndOfFrameNumber() const;
  double GameTime() const;
  double RealTime() const;
  void WaitAtEndOfFrame(RoutineState* state);

 private:
  // A suspended routine as a queue holds it. A routine is in one queue at most, and only
  // while it waits there (RoutineState::queued); only the pass takes it out again.
  struct Waiting {
    uint64_t order = 0;
    RoutineState* state = nullptr;
    double readyTime = 0;
  };
  static bool ByStart(const Waiting& a, const Waiting& b) { return a.order < b.order; }
  static bool LaterFirst(const Waiting& a, const Waiting& b) { return a.readyTime > b.readyTime; }
  // The clock of one pass: the routines' own steps do not move it.
  struct Now {
    uint64_t frame = 0;
    double gameTime = 0;
    double realTime = 0;
  };

  void Resume(RoutineState* state);
  // Files a routine that just suspended under the queue its wait is checked from.
  void Enqueue(RoutineState* state);
  void Finish(RoutineState* state);
  static bool IsDue(RoutineState& state, const Now& now);
  void FileTimed(Waiting waiting);
  // Moves the timed waits whose time has come from `heap` to due_.
  void TakeTimed(std::vector<Waiting>& heap, double now);

  World& world_;
  // Every routine that may still run, in start order; they are owned here, and the queues
  // point into them.
  std::vector<std::shared_ptr<RoutineState>> routines_;
  size_t ended_ = 0;  // of routines_, how many ended or were stopped
  uint64_t started_ = 0;
  // Waits tested every frame (frames, conditions), in start order, and those filed since
  // the last frame's pass.
  std::vector<Waiting> polled_;
  std::vector<Waiting> fresh_;
  // Timed waits, as heaps on their ready time: a routine that sleeps costs nothing a frame.
  std::vector<Waiting> scaledTimed_;
  std::vector<Waiting> realTimed_;
  std::vector<Waiting> due_;
  std::vector<Waiting> walk_;
  std::vector<std::shared_ptr<RoutineState>> endOfFrame_;
  bool inEndOfFrame_ = false;
};

}  // namespace engine
