#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/TypeName.h"
#include "engine/World.h"

namespace engine {

namespace {

// Frames of 1/60 s summed in doubles land a hair short of whole seconds.
constexpr double kTimeSlack = 1e-6;

void DestroyFrame(RoutineState& s) {
  if (auto frame = std::exchange(s.frame, {})) frame.destroy();
}

std::string OwnerText(const RoutineState& s) {
  if (!s.owner) return "routine";
  return "routine of " + TypeName(typeid(*s.owner)) + " on '" + s.owner->Name() + "'";
}

void LogError(const RoutineState& s) {
  try {
    std::rethrow_exception(s.error);
  } catch (const std::exception& e) {
    Log::Error("Exception in {}: {}", OwnerText(s), e.what());
  } catch (...) {
    Log::Error("Exception in {}", OwnerText(s));
  }
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
  Clear();
}

void RoutineScheduler::Clear() {
  for (auto& s : routines_) {
    s->stopped = true;
    DestroyFrame(*s);
  }
  routines_.clear();
  ended_ = 0;
  polled_.clear();
  fresh_.clear();
  scaledTimed_.clear();
  realTimed_.clear();
  due_.clear();
  endOfFrame_.clear();
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [](auto& s) { return !s->done && !s->stopped; }));
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  auto frame = routine.Release();
  if (!frame) return {};
  auto state = std::make_shared<RoutineState>();
  state->frame = frame;
  state->owner = owner;
  state->scheduler = this;
  state->order = ++started_;
  frame.promise().state = state.get();
  routines_.push_back(state);
  if (owner) {
    auto& mine = owner->routines_;
    std::erase_if(mine, [](auto& s) { return s->done || s->stopped; });
    mine.push_back(state);
  }
  Resume(state.get());
  if (state->done || state->stopped) return {};
  return RoutineHandle(state);
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
  if (!state || state->done || state->stopped) return;
  state->stopped = true;
  state->condition = nullptr;
  ++ended_;
  // A routine that stops itself is destroyed once it has suspended.
  if (!state->running) DestroyFrame(*state);
}

void RoutineScheduler::Resume(RoutineState* s) {
  s->wait = RoutineWait::None;
  s->awaited.reset();
  s->running = true;
  s->frame.resume();
  s->running = false;
  if (s->stopped) {
    DestroyFrame(*s);
  } else if (s->frame.done()) {
    Finish(s);
  } else {
    Enqueue(s);
  }
}

void RoutineScheduler::Enqueue(RoutineState* s) {
  switch (s->wait) {
    case RoutineWait::Frame:
    case RoutineWait::Until:
    case RoutineWait::While:
      s->queued = true;
      fresh_.push_back({s->order, s});
      break;
    case RoutineWait::ScaledTime:
    case RoutineWait::RealTime:
      // A time that is not a number is never reached, and would break the heap's order.
      if (!std::isnan(s->readyTime)) FileTimed({s->order, s, s->readyTime});
      break;
    default:
      // Resumed by the routine it waits on, or at the end of the frame.
      break;
  }
}

void RoutineScheduler::Finish(RoutineState* s) {
  s->done = true;
  s->condition = nullptr;
  ++ended_;
  if (s->error) LogError(*s);
  DestroyFrame(*s);
  auto waiters = std::move(s->waiters);
  for (auto& weak : waiters) {
    auto w = weak.lock();
    if (w && !w->stopped && !w->done && !w->running && w->wait == RoutineWait::Routine &&
        w->awaited.get() == s) {
      Resume(w.get());
    }
  }
}

bool RoutineScheduler::IsDue(RoutineState& s, const Now& now) {
  if (now.frame < s.readyFrame) return false;
  switch (s.wait) {
    case RoutineWait::Frame:
      return true;
    case RoutineWait::ScaledTime:
      return now.gameTime + kTimeSlack >= s.readyTime;
    case RoutineWait::RealTime:
      return now.realTime + kTimeSlack >= s.readyTime;
    case RoutineWait::Until:
    case RoutineWait::While: {
      bool value = s.condition();
      return s.wait == RoutineWait::Until ? value : !value;
    }
    default:
      return false;
  }
}

void RoutineScheduler::FileTimed(Waiting w) {
  w.state->queued = true;
  auto& heap = w.state->wait == RoutineWait::ScaledTime ? scaledTimed_ : realTimed_;
  heap.push_back(w);
  std::push_heap(heap.begin(), heap.end(), LaterFirst);
}

void RoutineScheduler::TakeTimed(std::vector<Waiting>& heap, double now) {
  while (!heap.empty() && now + kTimeSlack >= heap.front().readyTime) {
    std::pop_heap(heap.begin(), heap.end(), LaterFirst);
    due_.push_back(heap.back());
    heap.pop_back();
  }
}

// The routines whose wait is met resume in start order, the same order in which a walk
// over all of them would test them; only the waits that must be tested every frame are
// walked, and the timed ones whose time has come are merged in.
void RoutineScheduler::ResumeDue() {
  if (fresh_.empty()) {
    walk_.swap(polled_);
  } else {
    // In start order already, but for routines resumed outside the pass.
    if (!std::is_sorted(fresh_.begin(), fresh_.end(), ByStart)) {
      std::sort(fresh_.begin(), fresh_.end(), ByStart);
    }
    walk_.resize(polled_.size() + fresh_.size());
    std::merge(polled_.begin(), polled_.end(), fresh_.begin(), fresh_.end(), walk_.begin(),
               ByStart);
    fresh_.clear();
  }
  polled_.clear();
  const Now now{world_.GetClock().FrameCount(), GameTime(), RealTime()};
  TakeTimed(scaledTimed_, now.gameTime);
  TakeTimed(realTimed_, now.realTime);
  std::sort(due_.begin(), due_.end(), ByStart);

  size_t p = 0, t = 0;
  while (p < walk_.size() || t < due_.size()) {
    // Routines are far apart in memory and most of a visit waits for them: the next ones
    // are fetched while this one runs.
    if (p + 2 < walk_.size()) __builtin_prefetch(walk_[p + 2].state);
    if (p + 1 < walk_.size()) __builtin_prefetch(walk_[p + 1].state->frame.address());
    const bool polled = t == due_.size() || (p < walk_.size() && ByStart(walk_[p], due_[t]));
    const Waiting w = polled ? walk_[p++] : due_[t++];
    RoutineState* s = w.state;
    s->queued = false;
    if (s->stopped || s->done) continue;
    bool due = false;
    if (!s->running) {
      try {
        due = IsDue(*s, now);
      } catch (...) {
        // A failing condition ends its routine like a failing segment.
        s->error = std::current_exception();
        Finish(s);
        continue;
      }
    }
    if (due) {
      Resume(s);
    } else if (polled) {
      s->queued = true;
      polled_.push_back(w);
    } else {
      // Its time has come but its frame has not (it started waiting in this frame).
      FileTimed(w);
    }
  }
  walk_.clear();
  due_.clear();
  // Ended routines are let go once they are half of the list, which keeps the sweep at a
  // constant cost per routine; one a queue still holds waits for the queue to drop it.
  if (ended_ > 0 && 2 * ended_ >= routines_.size()) {
    ended_ = 0;
    std::erase_if(routines_, [this](auto& s) {
      if (!s->done && !s->stopped) return false;
      if (!s->queued) return true;
      ++ended_;
      return false;
    });
  }
}

void RoutineScheduler::ResumeEndOfFrame() {
  inEndOfFrame_ = true;
  auto waiting = std::move(endOfFrame_);
  endOfFrame_.clear();
  uint64_t frame = world_.GetClock().FrameCount();
  for (auto& s : waiting) {
    if (s->done || s->stopped || s->wait != RoutineWait::EndOfFrame) continue;
    if (s->readyFrame <= frame) {
      Resume(s.get());
    } else {
      endOfFrame_.push_back(s);
    }
  }
  inEndOfFrame_ = false;
}

uint64_t RoutineScheduler::NextFrameNumber() const {
  uint64_t frame = world_.GetClock().FrameCount();
  return world_.InFrame() ? frame + 1 : frame;
}

uint64_t RoutineScheduler::EndOfFrameNumber() const {
  uint64_t frame = world_.GetClock().FrameCount();
  return world_.InFrame() && inEndOfFrame_ ? frame + 1 : frame;
}

// A frame stands for the span up to its end: a wait is due in the frame during
// which it elapses, and one started inside a frame counts from that frame's end.
// So Advance(1) fires a one-second wait started before it, and a wait started
// in an Update lasts as many whole frames as its seconds make.
double RoutineScheduler::GameTime() const {
  const Clock& c = world_.GetClock();
  return world_.InFrame() ? c.Time() + c.DeltaTime() : c.Time();
}

double RoutineScheduler::RealTime() const {
  const Clock& c = world_.GetClock();
  return world_.InFrame() ? c.RealTime() + c.UnscaledDeltaTime() : c.RealTime();
}

void RoutineScheduler::WaitAtEndOfFrame(RoutineState* state) {
  endOfFrame_.push_back(state->shared_from_this());
}

// The waits a routine can co_await.

using Suspend = Routine::Suspend;

Suspend Routine::promise_type::await_transform(NextFrame) {
  state->wait = RoutineWait::Frame;
  state->readyFrame = state->scheduler->NextFrameNumber();
  return {};
}

Suspend Routine::promise_type::await_transform(WaitForEndOfFrame) {
  state->wait = RoutineWait::EndOfFrame;
  state->readyFrame = state->scheduler->EndOfFrameNumber();
  state->scheduler->WaitAtEndOfFrame(state);
  return {};
}

Suspend Routine::promise_type::await_transform(WaitForSeconds wait) {
  state->wait = RoutineWait::ScaledTime;
  state->readyFrame = state->scheduler->NextFrameNumber();
  state->readyTime = state->scheduler->GameTime() + wait.seconds;
  return {};
}

Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime wait) {
  state->wait = RoutineWait::RealTime;
  state->readyFrame = state->scheduler->NextFrameNumber();
  state->readyTime = state->scheduler->RealTime() + wait.seconds;
  return {};
}

Suspend Routine::promise_type::await_transform(WaitUntil wait) {
  state->wait = RoutineWait::Until;
  state->readyFrame = state->scheduler->NextFrameNumber();
  state->condition = std::move(wait.condition);
  return {};
}

Suspend Routine::promise_type::await_transform(WaitWhile wait) {
  state->wait = RoutineWait::While;
  state->readyFrame = state->scheduler->NextFrameNumber();
  state->condition = std::move(wait.condition);
  return {};
}

Suspend Routine::promise_type::await_transform(const RoutineHandle& other) {
  auto target = other.State();
  if (!target || target->done) return {true};
  // A stopped routine never ends, so neither does the wait on it.
  state->wait = RoutineWait::Routine;
  state->awaited = target;
  if (!target->stopped) target->waiters.push_back(state->weak_from_this());
  return {};
}

Suspend Routine::promise_type::await_transform(Routine nested) {
  if (state->stopped) return {};
  return await_transform(state->scheduler->Start(state->owner, std::move(nested)));
}

}  // namespace engine
