/*
 * Plays finger gestures and the back key into one world by queueing a report and then ticking, so
 * the world has handled each step before the next begins. The longer gestures are built from Down,
 * MoveTo, Hold and Up.
 */
#include "engine/InputDriver.h"

#include <cmath>

#include "engine/Input.h"
#include "engine/World.h"

namespace engine {

namespace {

void Report(World& world, int finger, TouchPhase phase, Vector2 position) {
  // Queues on the given world, whereas Input's own functions use the current one.
  world.Extension<Input::State>().reports.push_back({finger, phase, position});
}

}  // namespace

void InputDriver::Down(Vector2 position) {
  at_ = position;
  Report(world_, finger_, TouchPhase::Began, position);
  world_.Tick();
}

void InputDriver::MoveTo(Vector2 position) {
  at_ = position;
  Report(world_, finger_, TouchPhase::Moved, position);
  world_.Tick();
}

void InputDriver::Up() {
  Report(world_, finger_, TouchPhase::Ended, at_);
  world_.Tick();
}

void InputDriver::Hold(int frames) {
  for (int i = 0; i < frames; ++i) world_.Tick();
}

void InputDriver::Tap(Vector2 position) {
  Down(position);
  Up();
}

void InputDriver::PressAndHold(Vector2 position, double seconds) {
  Down(position);
  // The small subtraction stops rounding from adding a frame: 5.0000000001 gives 5, while 5.2
  // gives 6.
  int frames = static_cast<int>(std::ceil(seconds / world_.GetClock().FrameDelta() - 1e-6));
  Hold(frames < 1 ? 1 : frames);
  Up();
}

void InputDriver::PressAndLeave(Vector2 position, Vector2 leaveTo) {
  Down(position);
  MoveTo(leaveTo);
  Up();
}

void InputDriver::Drag(Vector2 from, Vector2 to, int frames) {
  Down(from);
  if (frames < 1) frames = 1;
  // Starts at 1 because Down already covered `from`; the last step lands on `to`.
  for (int i = 1; i <= frames; ++i) MoveTo(Vector2::Lerp(from, to, static_cast<float>(i) / frames));
  Up();
}

void InputDriver::Back() {
  world_.Extension<Input::State>().keysReported.push_back(KeyCode::Escape);
  world_.Tick();
}

}  // namespace engine
