#include "stage/DriveTh_Table.h"

#include "engine/GameObject.h"
#include "stage/StageManager.h"

namespace game {

void DriveTh_Table::TableSet() {
  table = std::make_shared<DriveTable>();
  for (engine::Transform* child : GetTransform().Children()) {
    const std::string& name = child->GetGameObject().Name();
    if (name == kPickup) {
      table->PPosition = child;
    } else if (name == kTip) {
      table->TPosition = child;
    } else if (name == kOrder) {
      table->SOPosition = child;
    } else if (name == kDriveOrder) {
      table->DOPosition = child;
    } else if (name == kDispenseOrder) {
      table->DSPosition = child;
    }
  }
  StageManager::getInstance()->Set_Drive_Table(table);
}

}  // namespace game
