#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace game {

// The direct children of a floor group that carry a fixture of type T, in child order.
// Groups hold more than their fixtures (a cover waits among the tables it opens), so a
// child without one is passed over rather than taken for a fixture.
template <typename T>
std::vector<T*> FloorChildren(const engine::Transform& group, bool activeOnly) {
  std::vector<T*> out;
  for (engine::Transform* child : group.Children()) {
    engine::GameObject& go = child->GetGameObject();
    if (activeOnly && !go.ActiveSelf()) continue;
    if (T* fixture = go.GetComponent<T>()) out.push_back(fixture);
  }
  return out;
}

}  // namespace game
