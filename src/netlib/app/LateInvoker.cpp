#include "netlib/app/LateInvoker.h"

#include <algorithm>
#include <utility>

#include "engine/Routine.h"
#include "engine/World.h"

namespace App {

namespace {

template <class State>
engine::Routine Countdown(std::shared_ptr<State> s, uint64_t generation) {
  auto current = [&] { return s->isRun && s->generation == generation; };
  while (s->currentTimeMillisecond > 0) {
    if (!current()) co_return;
    s->currentTimeMillisecond -= LateInvoker::MillisecondDelay;
    co_await engine::WaitForSeconds(LateInvoker::MillisecondDelay / 1000.0);
  }
  if (!current()) co_return;
  // Idle before the action runs: an action that throws leaves the invoker usable, and
  // one that reserves again starts a fresh countdown.
  s->isRun = false;
  auto action = s->action;
  if (action) action();
}

}  // namespace

LateInvoker::LateInvoker(std::function<void()> _action, bool _delayOnReserve,
                         int32_t _millisecondTarget)
    : state_(std::make_shared<State>()) {
  state_->action = std::move(_action);
  state_->delayOnReserve = _delayOnReserve;
  state_->millisecondTarget = std::max(MinMillisecondTarget, _millisecondTarget);
}

LateInvoker::~LateInvoker() {
  Cancel();
}

void LateInvoker::Reserve() {
  if (state_->isRun && !state_->delayOnReserve) return;
  state_->currentTimeMillisecond = state_->millisecondTarget;
  RunTimerAsync();
}

void LateInvoker::Cancel() {
  state_->isRun = false;
  ++state_->generation;
}

void LateInvoker::RunTimerAsync() {
  // A countdown already running carries on from the value just reset.
  if (state_->isRun) return;
  state_->isRun = true;
  engine::World::Current().GetRoutines().Start(nullptr, Countdown(state_, state_->generation));
}

}  // namespace App
