#pragma once

#include <limits>
#include <vector>

#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"

namespace game {

// The anchor nearest a point, and its distance (the bound it started from when none beat it).
struct NearestAnchorResult {
  engine::Transform* anchor = nullptr;
  float distance = std::numeric_limits<float>::infinity();
};

// Straight-line world distance in three dimensions. An anchor counts only when strictly
// nearer than the best so far, so on a tie the earlier one in the list wins; `bound` keeps
// out every anchor at or beyond it.
inline NearestAnchorResult NearestAnchor(const std::vector<engine::Ref<engine::Transform>>& anchors,
                                         engine::Vector3 point,
                                         float bound = std::numeric_limits<float>::infinity()) {
  NearestAnchorResult best;
  best.distance = bound;
  for (const auto& ref : anchors) {
    engine::Transform* anchor = ref.Get();
    if (anchor == nullptr) continue;
    float d = engine::Vector3::Distance(anchor->Position(), point);
    if (d < best.distance) {
      best.anchor = anchor;
      best.distance = d;
    }
  }
  return best;
}

}  // namespace game
