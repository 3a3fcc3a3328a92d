/*
 * Turns what fingers and keys reported between frames into one frame's touches, keys and text. The
 * Report functions only queue into the current world's State; Step, run in the input phase,
 * applies the queue, and the event system then processes the resulting touches. The getters read
 * what the last Step left, so a report stays invisible until the next one.
 */
#include "engine/Input.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/EventSystem.h"
#include "engine/World.h"

namespace engine {

namespace {

Input::State& S() {
  return World::Current().Extension<Input::State>();
}

}  // namespace

Input::State::State(World& world) {
  // Pointer events follow from the touches of the same frame.
  world.AddSystem(FramePhase::Input, [this, &world] {
    // Must run before Process, or the events would follow from the previous frame's touches.
    Step();
    world.Extension<EventSystem>().Process(touches);
  });
}

void Input::State::Step() {
  // Fingers lifted last frame are gone; the others rest unless a report moves them.
  std::erase_if(touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  text = std::exchange(textReported, {});
  auto reportsNow = std::move(reports);
  reports.clear();
  // Reports apply in arrival order: a down and an up queued together leave one touch, already
  // Ended.
  for (const Report& r : reportsNow) {
    auto it = std::find_if(touches.begin(), touches.end(),
                           [&](const Touch& t) { return t.fingerId == r.fingerId; });
    if (r.phase == TouchPhase::Began) {
      // A finger reported down again while still listed starts over as a new touch at the end.
      if (it != touches.end()) touches.erase(it);
      touches.push_back({r.fingerId, TouchPhase::Began, r.position, {}});
      continue;
    }
    // Moves, lifts and cancels of a finger that is not down are dropped.
    if (it == touches.end()) continue;
    // A finger that went down this frame keeps Began; its movement still counts.
    if (it->phase != TouchPhase::Began || r.phase != TouchPhase::Moved) it->phase = r.phase;
    // A cancel carries no position, so the touch keeps its last one. Deltas add up: x going 10,
    // 14, 20 in one frame gives 4 + 6 = 10.
    if (r.phase != TouchPhase::Canceled) {
      it->deltaPosition += r.position - it->position;
      it->position = r.position;
    }
  }
  keysDown = std::move(keysReported);
  keysReported.clear();
}

int Input::TouchCount() {
  return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
  const auto& touches = S().touches;
  if (index < 0 || index >= static_cast<int>(touches.size())) {
    throw std::out_of_range("Index out of bounds");
  }
  return touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::Touches() {
  return S().touches;
}

bool Input::GetKeyDown(KeyCode key) {
  const auto& keys = S().keysDown;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void Input::ReportTouchDown(int fingerId, Vector2 position) {
  S().reports.push_back({fingerId, TouchPhase::Began, position});
}
void Input::ReportTouchMove(int fingerId, Vector2 position) {
  S().reports.push_back({fingerId, TouchPhase::Moved, position});
}
void Input::ReportTouchUp(int fingerId, Vector2 position) {
  S().reports.push_back({fingerId, TouchPhase::Ended, position});
}
void Input::ReportTouchCancel(int fingerId) {
  S().reports.push_back({fingerId, TouchPhase::Canceled, {}});
}
void Input::ReportKeyDown(KeyCode key) {
  S().keysReported.push_back(key);
}

const std::string& Input::InputString() {
  return S().text;
}

void Input::ReportText(std::string_view text) {
  S().textReported += text;
}

}  // namespace engine
