#pragma once

namespace game {

// Saved as its integer; 0 is what a missing key reads as.
enum class Upgrade_Type : int {
  chefCount = 1,
  servCount = 2,
  custCount = 3,
  tbcuCount = 4,
  chefSpeed = 5,
  servSpeed = 6,
  makeSpeed = 7,
  multyprice = 8,
  allprice = 9,
};

}  // namespace game
