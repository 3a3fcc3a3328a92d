#pragma once

#include <limits>
#include <vector>

#include "engine/Collider2D.h"
#include "engine/LayerMask.h"
#include "engine/RaycastHit2D.h"
#include "engine/Vector2.h"

namespace engine {

// Queries over the live colliders of the current world whose object's layer the mask
// takes. Results come in the colliders' creation order.
class Physics2D {
 public:
  static Collider2D* OverlapCircle(Vector2 center, float radius,
                                   const LayerMask& mask = LayerMask::Everything());
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                   const LayerMask& mask = LayerMask::Everything());
  static Collider2D* OverlapPoint(Vector2 point, const LayerMask& mask = LayerMask::Everything());
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point,
                                                  const LayerMask& mask = LayerMask::Everything());
  // The nearest collider along the ray; a zero direction tests the origin alone, as a tap
  // on the world does. Ties go to the earlier collider.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                              float distance = std::numeric_limits<float>::infinity(),
                              const LayerMask& mask = LayerMask::Everything());
  // Every collider the ray meets, nearest first.
  static std::vector<RaycastHit2D> RaycastAll(
      Vector2 origin, Vector2 direction, float distance = std::numeric_limits<float>::infinity(),
      const LayerMask& mask = LayerMask::Everything());
};

}  // namespace engine
