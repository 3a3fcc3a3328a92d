#pragma once

namespace game {

// A dish's price and cooking-time upgrades on the floor; dish number 99999 holds those of
// the whole menu.
struct FoodUpData {
  static constexpr int kWholeMenu = 99999;

  int foodNum = 0;
  float priceM = 1.0f;
  float timeM = 1.0f;
};

}  // namespace game
