#pragma once

#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "data/Upgrade_Data.h"
#include "engine/Ref.h"
#include "stage/characters/Node.h"
#include "stage/Chair.h"
#include "stage/DriveTable.h"
#include "stage/KitchenFood.h"

namespace game {

struct Efficient;
class UIMain;
class Character;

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

  // What the data manager's player-state operations ask of the stage; the floor effects
  // and the package shop come with the stage and its screens.
  // The HUD writes itself in when it wakes.
  engine::Ref<UIMain> mainUI;
  void SetMainUI(UIMain* hud);
  UIMain* GetMainUI() const;
  // Redraws the package shop while it is shown.
  void UpdatePackageUI();
  // Applies a boost item that has just started.
  void Start_Efficient(const std::shared_ptr<Efficient>& item);
  // Tells the player about the gems of a new app version.
  void OpenUpdateRewardPopup();

  // Applies a just-bought operation upgrade on the floor. Until the floor grows staff,
  // tables and covers, the upgrades are kept in the order they were applied.
  void OperationUpgrade(const std::shared_ptr<Upgrade_Data>& upgrade);
  std::vector<std::shared_ptr<Upgrade_Data>> operatedUpgrades;
  // The lane cell each boat holds on the drive-through, so that boats keep their distance.
  struct DriverPosition {
    engine::Ref<Character> driver;
    Node node;
  };
  std::vector<DriverPosition> driverPositions;

  // Another boat (or a boat that is gone) holds a cell with these coordinates.
  bool IsOtherDriverAtNode(const Node& node, const Character* driver) const;
  // Claims the cell for this boat; false while another boat holds it.
  bool UpdateDriverPosition(Character* driver, const Node& node);
  // Another boat holds one of the two cells after `current` on the path.
  bool IsDriverAheadInPath(const Node& current, const std::vector<Node>& path,
                           const Character* driver) const;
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
