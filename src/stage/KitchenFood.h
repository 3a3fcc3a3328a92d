#pragma once

#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Transform.h"

namespace game {

class Order;

// One plate of a kitchen counter and the cooked dishes standing on it.
struct KitchenFood {
  // The counter's pickup anchor nearest to the plate.
  engine::Ref<engine::Transform> PPosition;
  // In the order they were put down; the plate shows the last one.
  std::vector<std::shared_ptr<Order>> orderFood;
  // The plate itself.
  engine::Ref<engine::Transform> FPosition;
  // The counter's expedition anchor nearest to the plate.
  engine::Ref<engine::Transform> EPosition;
};

}  // namespace game
