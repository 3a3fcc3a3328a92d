#pragma once

#include "engine/Vector2.h"

namespace engine {

class Collider2D;

// What a 2D ray met first; empty (no collider) when it met nothing.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  float distance = 0;
  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
