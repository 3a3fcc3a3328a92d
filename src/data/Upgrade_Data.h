#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/CustomNumeric.h"
#include "data/Upgrade_Type.h"

namespace game {

// An operation upgrade: a row of the stage upgrade table and a saved record.
struct Upgrade_Data {
  int stageNum = 0;
  std::optional<std::string> upgradeName;
  Upgrade_Type upgradeType{};
  int product_num = 0;
  float option = 0.0f;
  std::shared_ptr<CustomNumeric> price;
  bool isActive = false;
  int directUpgrade = 0;
};

}  // namespace game
