#pragma once

#include <memory>

#include "engine/Behaviour.h"
#include "stage/DriveTable.h"

namespace game {

// The drive-through counter: its five anchors by child name, stored as the stage manager's
// drive-through record. A stage holds one.
class DriveTh_Table : public engine::Behaviour {
 public:
  static constexpr const char* kPickup = "Pickup";
  static constexpr const char* kTip = "Tip";
  static constexpr const char* kOrder = "Order";
  static constexpr const char* kDriveOrder = "DriveOrder";
  static constexpr const char* kDispenseOrder = "DispenseOrder";

  std::shared_ptr<DriveTable> table;

  // A later child of the same name replaces an earlier one.
  void TableSet();
};

}  // namespace game
