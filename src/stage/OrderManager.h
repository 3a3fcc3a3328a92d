#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/CustomNumeric.h"
#include "core/Singleton.h"
#include "data/Food_Data.h"
#include "data/SaveList.h"
#include "data/Upgrade_Data.h"
#include "data/XmlRow.h"
#include "stage/Food_Info.h"

namespace game {

class DataManager;
class XmlLoader;

// The stage's menu, dish levels, star grades and operation upgrades. It is the one place that
// levels dishes and buys upgrades. It sets itself up from the per-location tables and the
// save when the stage scene loads, and lives with that scene.
//
// "Row" below is a dish level of the menu table (`listFoodData`), "entry" a dish of the
// player's menu (`currentFoodDataList`).
class OrderManager : public Singleton<OrderManager> {
 public:
  XmlLoader* xmlData = nullptr;
  DataManager* dataMgr = nullptr;
  // The menu-table rows of the current stage, in table order; they are never changed.
  std::vector<std::shared_ptr<const Food_Data>> listFoodData;
  // The player's menu of this stage: the stage manager shares this very list and adds
  // learned dishes to it, and the data manager saves it.
  SaveList<Food_Data> currentFoodDataList = MakeSaveList<Food_Data>();
  std::vector<Food_Info> listFoodInfoData;
  std::vector<Star_Grade> listStarGradeData;
  // The stage's upgrades, in table order. The records are the saved records themselves.
  SaveList<Upgrade_Data> listUpgradeData = MakeSaveList<Upgrade_Data>();

  // Set-up steps, run in this order when the manager wakes.
  void InitFoodData();
  // The menu record of one row of the menu table (`index` names the row in errors); throws
  // when a column is missing or of another type.
  static std::shared_ptr<Food_Data> FoodDataFromRow(const XmlRow& row, std::size_t index);
  void InitFoodInfoData();
  void InitStarGrade();
  void InitUpgradeData();

  SaveList<Food_Data> GetFoodList() const { return currentFoodDataList; }
  SaveList<Upgrade_Data> GetUpgradeList() const { return listUpgradeData; }

  // The menu entry of the dish; for a dish not on the menu, a new unlearned copy of its
  // level-1 row that the menu does not hold. Null when the stage has no such dish.
  std::shared_ptr<Food_Data> GetCurrentFoodData(int foodNum) const;
  // The first row of that dish and level, or null.
  std::shared_ptr<const Food_Data> GetFoodData(int foodNum, int foodLevel) const;
  // The price of the dish's next level; null at its top level.
  std::shared_ptr<CustomNumeric> GetNextFoodData(const Food_Data& data) const;
  // The same, held by the row, for the stations that ask every frame: no handle is copied.
  const CustomNumeric* NextLevelPrice(const Food_Data& data) const;
  // Raises the dish's menu entry one level and returns it; null, with nothing changed, at
  // the top level or for a dish that is not on the menu.
  std::shared_ptr<Food_Data> UpgradeFoodData(const Food_Data& data);
  // Puts a row's level on the menu entry of its dish; the profit factors multiply up.
  std::shared_ptr<Food_Data> SetFoodData(const Food_Data& row);
  // The dish-info row, or null.
  const Food_Info* GetFoodInfo(int foodNum) const;
  // A new list of the level-1 rows: one per dish of the stage, in table order.
  std::vector<std::shared_ptr<const Food_Data>> GetStageFoodList() const;
  // Throws std::runtime_error when the stage has no row of the dish.
  int GetMaxFoodLevel(int foodNum) const;
  // The stage goal: the first dish's top level times the number of dishes. Throws
  // std::runtime_error when the stage has no rows.
  int GetGoalFoodLevel() const;
  int GetCurrentAllFoodLevel() const;
  // The workbenches the dish has at its level.
  int GetWorkBenchCount(const Food_Data& food) const;
  // The `menu_level` of the last star-grade row reached at that level; 0 when none is.
  int GetCurrentGauge(int level) const;
  // The star grade the dish works toward (isMax false: the next row above its level; isMax
  // true: the row at its level or above) and the star count of that grade: the count of the
  // dish's top row when it is of the same grade, else 5. Throws std::runtime_error when the
  // star-grade table stops below the levels asked.
  std::pair<Star_Grade, int> GetCurStarGrade(const Food_Data& food, bool isMax) const;

  // The first upgrade not bought, in table order; null when all are.
  std::shared_ptr<Upgrade_Data> GetFirstUpgradeData() const;
  // The money price of an upgrade, cut by the player's upgrade-price costume ability.
  static CustomNumeric GetUpgradePrice(const Upgrade_Data& up);
  // Whether the first upgrade not bought can be paid with the money now.
  bool IsUpgradeAvailable() const;
  // Buys an upgrade for its money price (isDirect) or for its gem price. False, with nothing
  // paid or applied, when it is already bought or cannot be paid.
  bool UpgradeProcess(const std::shared_ptr<Upgrade_Data>& up, bool isDirect);
  // The money half of a purchase, shared by every buy button: tests the money against the
  // cut price and pays it (clearing the upgrade button's highlight at tutorial step 2).
  // False, with nothing paid, when the upgrade is bought already, has no money price or the
  // money is short. The caller applies the upgrade after it.
  bool PayUpgradeMoney(const std::shared_ptr<Upgrade_Data>& up);
  // The quick buy for a given gem price; false, with nothing changed, as above.
  bool OperationUpgrade(const std::shared_ptr<Upgrade_Data>& up, int price);
  // Starts the tutorial steps that a number of bought upgrades unlocks.
  void TutorialCheck();

  // The highlight slot that the upgrade screen's buy button fills at tutorial step 2.
  static constexpr int kUpgradeButtonSlot = 7;

  // Whether the menu is that stage's: after a stage clear the scene's menu is the stage left.
  bool IsMenuOf(int location, int stage) const { return location_ == location && stage_ == stage; }

 protected:
  // Scene-local: the base step is left out on purpose.
  void Awake() override;

 private:
  // After a paid purchase: the floor, the record, the tutorial and the HUD.
  void ApplyUpgrade(const std::shared_ptr<Upgrade_Data>& up);
  int CountBoughtUpgrades() const;

  // The location and stage numbers the lists were built for.
  int location_ = 0;
  int stage_ = 0;

  // Where each dish level first stands among the rows, by (dish, level): the stations ask
  // for their next level's price every frame. Made when first asked for, and again once the
  // rows were filled anew.
  const std::vector<std::pair<std::uint64_t, std::size_t>>& RowIndex() const;
  // The row's place in listFoodData, or its size when there is none.
  std::size_t FindRow(int foodNum, int foodLevel) const;
  mutable std::vector<std::pair<std::uint64_t, std::size_t>> rowIndex_;
  mutable const void* indexedRows_ = nullptr;
  mutable std::size_t indexedCount_ = 0;
};

}  // namespace game
