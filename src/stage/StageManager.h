#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/CustomNumeric.h"
#include "core/Singleton.h"
#include "data/Upgrade_Data.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "stage/CharUpData.h"
#include "stage/FoodUpData.h"
#include "stage/characters/Character_Type.h"
#include "stage/characters/Node.h"

namespace game {

struct Efficient;
class UIMain;
class Character;
struct Food_Data;
class Tip;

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

 protected:
  // Scene-local: the base step is left out on purpose.
  void Awake() override {}
  void OnApplicationPause(bool paused) override;

  // Prices, boosts, speeds and offline earnings
  //
  // Money amounts and speeds of the floor, from the menu, the floor's upgrades, the timed
  // boosts, the toys and the costumes of the player and of the working help character.
 public:
  // The floor's upgrade multipliers, kept by the upgrades: per dish (and for the whole
  // menu), and per staff kind (key 5 chefs, 6 servers).
  std::vector<std::shared_ptr<FoodUpData>> foodUpgradeData;
  std::vector<std::shared_ptr<CharUpData>> charUpgradeData;
  // Set while the balloon event runs.
  engine::RoutineHandle balloonCoroutine;
  // The parent of every figure on the floor.
  engine::Ref<engine::Transform> Characters;
  // One tip per anchor; tips live with the stage scene and are reused.
  std::vector<engine::Ref<Tip>> tipList;
  // Until the first dish is ordered on this stage.
  bool isFirst_Order = true;

  // What the offline screen is given; shown is cleared when the screen is closed.
  struct OfflineEarnings {
    CustomNumeric amount;
    int seconds = 0;
    int limit = 0;
    bool shown = false;
  };
  OfflineEarnings offlineEarnings;
  // Set when the daily business-trip screen was asked for before the offline earnings.
  bool businessTripShown = false;

  // The dish's record (a fresh one, not stored, when the floor has none) and the whole-menu
  // price multiplier.
  std::pair<std::shared_ptr<FoodUpData>, float> GetFoodUpgradeData(int foodNum) const;
  float GetTotalBoost() const;
  float GetCharacterPriceAdd(int characterType) const;
  // The money one cooked dish pays when a figure of that type cooked it.
  CustomNumeric GetFoodTotalPrice(const Food_Data& dish, int characterType) const;
  // Ten minutes of income; none while no workbench is on the floor.
  std::optional<CustomNumeric> GetAllFoodNormalPrice() const;
  // One minute of income: the ad money reward.
  CustomNumeric GetAdRewardCustomNumeric() const;
  float GetCharacterMoveSpeedByType(int characterType) const;
  float GetCharacterMakeSpeedByType(int characterType) const;
  float GetCharacterMakeSkipPro(int characterType) const;
  float GetCharacterMakePerfectFood(int characterType) const;
  float GetCharacterAmaizingTipPro() const;
  // The active figures of that type under Characters, in child order.
  std::vector<Character*> SelectCharacters(Character_Type type) const;
  void UpdateCharacterSpeed();
  void SetTip(engine::Transform* tipPosition, const CustomNumeric& amount, int sortingOrder);
  void CheckOfflineData();
  void CheckOfflinePrice();
  void DelOfflinePrice();
};

}  // namespace game
