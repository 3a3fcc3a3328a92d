#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/CustomNumeric.h"
#include "data/AdData.h"
#include "data/Costume.h"
#include "data/DailyResetData.h"
#include "data/Efficient.h"
#include "data/Food_Data.h"
#include "data/Help_Character.h"
#include "data/Package_Buy_Data.h"
#include "data/Pass.h"
#include "data/SaveList.h"
#include "data/ShoppingBag.h"
#include "data/Toy_Data.h"
#include "data/Upgrade_Data.h"
#include "engine/DateTime.h"

namespace game {

// The saved player state. A new record is what a missing key reads as, not a new player:
// the data manager sets the new player's values.
struct User_Data {
  User_Data();

  int localNum = 0;
  int stageNum = 0;
  int tutorialStep = 0;
  std::shared_ptr<CustomNumeric> currentMoney;
  int currentGem = 0;
  SaveList<Food_Data> listFoodData = MakeSaveList<Food_Data>();
  SaveList<AdData> listAdData;
  SaveList<Toy_Data> listToyData = MakeSaveList<Toy_Data>();
  SaveList<Costume> costumes = MakeSaveList<Costume>();
  SaveList<Upgrade_Data> listUpgradeData = MakeSaveList<Upgrade_Data>();
  SaveList<ShoppingBag> listShopBag = MakeSaveList<ShoppingBag>();
  int pickupCount = 0;
  std::shared_ptr<Help_Character> helpCharacter = std::make_shared<Help_Character>();
  SaveList<Efficient> listEfficient = MakeSaveList<Efficient>();
  SaveList<Package_Buy_Data> listPackageBuy = MakeSaveList<Package_Buy_Data>();
  SaveList<Pass> listPass = MakeSaveList<Pass>();
  SaveList<DailyResetData> listDailyData = MakeSaveList<DailyResetData>();
  bool adSkip = false;
  bool rewardBase = false;
  engine::DateTime lastActiveTime;  // now (UTC) in a new record
  engine::DateTime confirmTime;     // minimum date: the terms were never confirmed
  int reviewGrade = 0;
  engine::DateTime reviewTime;
  bool isSub = false;
  std::optional<std::string> currentVersion;
};

}  // namespace game
