#pragma once

#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "stage/Chair.h"
#include "stage/DriveTable.h"
#include "stage/KitchenFood.h"

namespace game {

// The hub of the play scene; it lives with the stage scene. Code outside the stage scene
// reaches it with CheckInstance, so that nothing happens when no stage is open.
class StageManager : public Singleton<StageManager> {
 public:
  // Redraws the HUD when one is registered.
  void UpdateMainUI();
  // The notice at the end of a cloud save.
  void SaveNoticePopup();
  // The alert shown when the device has no internet.
  void InternetConnectAlert();

  // Floor registries the fixtures fill while the scene sets itself up; nothing leaves them.
  std::vector<std::shared_ptr<Chair>> Chairs;
  std::vector<std::shared_ptr<KitchenFood>> Plates;
  // An empty record until the drive-through counter registers.
  std::shared_ptr<DriveTable> DTable = std::make_shared<DriveTable>();

  void Set_Empty_Chair(std::shared_ptr<Chair> chair);
  void Set_KitchenFood(std::shared_ptr<KitchenFood> plate);
  void Set_FoodPlate(std::shared_ptr<KitchenFood> plate) { Set_KitchenFood(std::move(plate)); }
  void Set_Drive_Table(std::shared_ptr<DriveTable> table);
  const std::shared_ptr<DriveTable>& Get_Dtable() const { return DTable; }

 protected:
  // Scene-local: the base step is left out on purpose.
  void Awake() override {}
  void OnApplicationPause(bool paused) override;
};

}  // namespace game
