#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/Transform.h"

namespace game {

// The anchors of one dining table, in child order.
struct Table {
  // Seats in use (active "Chair" children).
  std::vector<engine::Ref<engine::Transform>> Chair;
  std::vector<engine::Ref<engine::Transform>> Tip;
  std::vector<engine::Ref<engine::Transform>> Order;
};

}  // namespace game
