#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vector2.h"

namespace engine {

class GameObject;
class World;

// Finds what a player sees on the screen and where a finger lands on it: interface nodes by
// their path or by the text they show, and world objects by their path. The UI driver of the
// tests and the headless players tap through it, so that they reach the game the way a
// finger does: through the input and the event system, never by calling a handler.
class UIFinder {
 public:
  UIFinder() = delete;

  // The object at a path of names ("PopupGameService/btnConfirm"). The first name may be any
  // object's, not only a root's; the rest is looked up under it, hidden objects included.
  // Where several match, a shown one wins, then the first in tree order. Null when none.
  static GameObject* FindPath(World& world, std::string_view path);
  // The first shown object, in tree order, whose text label reads exactly `text`.
  static GameObject* FindText(World& world, std::string_view text);
  // Every non-empty text shown now, in tree order (what a failed look-up reports).
  static std::vector<std::string> ShownTexts(World& world);

  // Where a finger lands on the object: the centre of its rectangle on the screen (through its
  // canvas's camera), or for a world object its position through the main camera. None for
  // a rectangle under a canvas that is not live, or a world object with no main camera; a
  // rectangle under no canvas is a world object.
  static std::optional<Vector2> ScreenPoint(const GameObject& node);
  // The object that takes a tap meant for `node`: the nearest one up from it with a live tap
  // or press handler. Null when nothing does.
  static GameObject* TapReceiver(GameObject* node);
  // Empty when a tap at the node's screen point reaches the node's receiver; otherwise why
  // not: hidden, not on screen, nothing takes taps, or covered by another object.
  static std::string WhyNotTappable(const GameObject& node);
  // Where a finger reaches the object: its screen point when a tap there reaches it, or else,
  // for a world object with a box collider, the first point of its box (row by row) that
  // nothing covers, as a player taps the part of a half-hidden object that shows. None when
  // no such point is found.
  static std::optional<Vector2> ReachablePoint(const GameObject& node);
  // "Canvas/Popup/btnConfirm": the names from the root down, for messages.
  static std::string PathOf(const GameObject& node);
};

}  // namespace engine
