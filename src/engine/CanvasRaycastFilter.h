#pragma once

#include "engine/Vector2.h"

namespace engine {

class Camera;

// Implemented by a behaviour on a UI graphic's object (or above it) to decide which touch
// positions the graphic takes: false lets the touch through to what lies below.
class CanvasRaycastFilter {
 public:
  virtual ~CanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) = 0;
};

}  // namespace engine
