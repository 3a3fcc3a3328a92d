#pragma once

#include <memory>

#include "core/CustomNumeric.h"

namespace game {

// A dish at one level: a row of the stage menu table and a record of the saved menu. In the
// player's menu entry `magProfit` is the product of the table's factors over the levels
// reached, and `sellPrice` already carries it.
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

  // A new record of the same dish at the same level that has not been learned: what a
  // menu starts from and what a cooked portion carries. The prices are shared, since money
  // values are replaced, never changed in place, on dishes.
  std::shared_ptr<Food_Data> Copy() const {
    auto copy = std::make_shared<Food_Data>(*this);
    copy->isLearn = false;
    return copy;
  }
};

}  // namespace game
