#pragma once

#include <memory>

#include "core/CustomNumeric.h"

namespace game {

// A dish at one level: a row of the stage menu table and a record of the saved menu.
struct Food_Data {
  int stageNum = 0;
  int foodNum = 0;
  std::shared_ptr<CustomNumeric> upPrice = std::make_shared<CustomNumeric>();
  int foodLevel = 0;
  std::shared_ptr<CustomNumeric> sellPrice = std::make_shared<CustomNumeric>();
  int makeTime = 0;
  int rewardType = 0;
  int rewardQty = 0;
  int nRewardType = 0;
  int nRewardQty = 0;
  int magProfit = 0;
  int workBenchAdd = 0;
  bool isPerfect = false;
  bool isLearn = false;
};

}  // namespace game
