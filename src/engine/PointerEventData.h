#pragma once

#include "engine/RaycastResult.h"
#include "engine/Vector2.h"

namespace engine {

class GameObject;

// One pointer (finger) as the event system tracks it between its down and its up, handed
// to every pointer handler.
struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // The object under the pointer that took its enter, the one that took the press (or
  // would take the click), what the pointer went down on, and what takes its drags.
  GameObject* pointerEnter = nullptr;
  GameObject* pointerPress = nullptr;
  GameObject* rawPointerPress = nullptr;
  GameObject* pointerDrag = nullptr;
  bool eligibleForClick = false;
  bool dragging = false;
  int clickCount = 0;
  // Set by a handler that took the event; informational.
  bool used = false;
};

}  // namespace engine
