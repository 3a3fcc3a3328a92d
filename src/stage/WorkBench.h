#pragma once

#include <memory>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace game {

class Order;

// One workbench of a menu station.
struct WorkBench {
  // Where the cook stands; it becomes the order's workbench.
  engine::Ref<engine::Transform> Bench;
  // Its dish is the dish cooked here; it follows the station's level-ups.
  std::shared_ptr<Order> order;
  // The character cooking here; empty while the bench is free.
  engine::Ref<engine::GameObject> Worker;
};

}  // namespace game
