#pragma once

#include "engine/Vector2.h"

namespace engine {

class GameObject;

// One object under a pointer, as the event system's raycast found it.
struct RaycastResult {
  GameObject* gameObject = nullptr;
  // True for UI graphics, false for world colliders.
  bool isUI = false;
  int sortingOrder = 0;
  Vector2 screenPosition;
  Vector3 worldPosition;
  bool IsValid() const { return gameObject != nullptr; }
};

}  // namespace engine
