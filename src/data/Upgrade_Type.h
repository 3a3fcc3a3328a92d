#pragma once

namespace game {

// The kinds of operation upgrade, and what `Upgrade_Data::option` means for each. Saved as
// its integer; 0 is what a missing key reads as.
enum class Upgrade_Type : int {
  chefCount = 1,   // chefs added
  servCount = 2,   // servers added
  custCount = 3,   // guest capacity added
  tbcuCount = 4,   // seats opened
  chefSpeed = 5,   // chefs' move-speed bonus, added
  servSpeed = 6,   // servers' move-speed bonus, added
  makeSpeed = 7,   // cooking-time factor of one dish, multiplied in
  multyprice = 8,  // price factor of one dish, multiplied in
  allprice = 9,    // price factor of the whole menu, multiplied in
};

}  // namespace game
