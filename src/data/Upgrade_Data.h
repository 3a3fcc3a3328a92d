#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/CustomNumeric.h"
#include "data/Upgrade_Type.h"

namespace game {

// An operation upgrade: a row of the stage upgrade table and a saved record. The stage's
// records are the saved ones, so buying one (`isActive`) changes the save.
struct Upgrade_Data {
  // `product_num` of an upgrade that applies to the whole menu.
  static constexpr int kAllMenu = 99999;

  int stageNum = 0;
  std::optional<std::string> upgradeName;  // language key of its title
  Upgrade_Type upgradeType{};
  int product_num = 0;
  float option = 0.0f;                   // a count, a speed bonus or a factor, by type
  std::shared_ptr<CustomNumeric> price;  // money price
  bool isActive = false;                 // bought
  int directUpgrade = 0;                 // gem price
};

}  // namespace game
