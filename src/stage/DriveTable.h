#pragma once

#include "engine/Ref.h"
#include "engine/Transform.h"

namespace game {

// The anchors of the drive-through counter.
struct DriveTable {
  // Where a server takes a driver's order; the default table of a driver's order.
  engine::Ref<engine::Transform> SOPosition;
  // Where the driver stops to order.
  engine::Ref<engine::Transform> DOPosition;
  // Where the server hands the dishes over.
  engine::Ref<engine::Transform> DSPosition;
  engine::Ref<engine::Transform> TPosition;
  // Where the driver waits to collect.
  engine::Ref<engine::Transform> PPosition;
};

}  // namespace game
