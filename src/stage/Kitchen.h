#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/Transform.h"

namespace game {

// The anchors of one kitchen counter, in child order.
struct Kitchen {
  // Where servers collect dishes (active "Pickup" children only).
  std::vector<engine::Ref<engine::Transform>> Pickup;
  // The plates.
  std::vector<engine::Ref<engine::Transform>> FoodPlate;
  // Where chefs put dishes down.
  std::vector<engine::Ref<engine::Transform>> Expedition;
};

}  // namespace game
