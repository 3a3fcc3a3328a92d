#include "engine/UIDriver.h"

#include <optional>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/UIFinder.h"
#include "engine/World.h"

namespace engine {

namespace {

std::string Quoted(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) {
    if (!out.empty()) out += ", ";
    out += "\"" + t + "\"";
  }
  return out.empty() ? "none" : out;
}

}  // namespace

GameObject& UIDriver::Find(std::string_view path) const {
  GameObject* found = UIFinder::FindPath(world_, path);
  if (found == nullptr)
    throw std::runtime_error("UI driver: no object at '" + std::string(path) + "'");
  return *found;
}

GameObject& UIDriver::FindText(std::string_view text) const {
  GameObject* found = UIFinder::FindText(world_, text);
  if (found == nullptr) {
    throw std::runtime_error("UI driver: no text \"" + std::string(text) +
                             "\" is shown; shown: " + Quoted(UIFinder::ShownTexts(world_)));
  }
  return *found;
}

bool UIDriver::Exists(std::string_view path) const {
  return UIFinder::FindPath(world_, path) != nullptr;
}

bool UIDriver::Shows(std::string_view text) const {
  return UIFinder::FindText(world_, text) != nullptr;
}

Vector2 UIDriver::PointOf(const GameObject& node) const {
  if (std::string why = UIFinder::WhyNotTappable(node); !why.empty()) {
    throw std::runtime_error("UI driver: cannot tap: " + why);
  }
  return *UIFinder::ScreenPoint(node);
}

void UIDriver::Tap(const GameObject& node) {
  input_.Tap(PointOf(node));
}

void UIDriver::Hold(const GameObject& node, double seconds) {
  input_.PressAndHold(PointOf(node), seconds);
}

void UIDriver::Drag(const GameObject& node, Vector2 by, int frames) {
  Vector2 from = PointOf(node);
  input_.Drag(from, from + by, frames);
}

void UIDriver::Advance(double seconds) {
  world_.Advance(seconds);
}

void UITapper::Step() {
  if (!down_) return;
  Input::ReportTouchUp(finger_, at_);
  down_ = false;
  liftedFrame_ = static_cast<long long>(world_.GetClock().FrameCount());
}

bool UITapper::Busy() const {
  return down_ || liftedFrame_ == static_cast<long long>(world_.GetClock().FrameCount());
}

bool UITapper::Tap(const GameObject& node, std::string* why) {
  std::string reason = Busy() ? "the last tap is not over" : UIFinder::WhyNotTappable(node);
  std::optional<Vector2> point;
  if (reason.empty()) {
    point = UIFinder::ScreenPoint(node);
  } else if (!Busy()) {
    // A world object half under the interface is tapped where it shows.
    point = UIFinder::ReachablePoint(node);
    if (point) reason.clear();
  }
  if (!reason.empty() || !point) {
    if (why != nullptr) *why = reason.empty() ? "no point of it can be reached" : std::move(reason);
    return false;
  }
  at_ = *point;
  Input::ReportTouchDown(finger_, at_);
  down_ = true;
  return true;
}

}  // namespace engine
