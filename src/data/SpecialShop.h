#pragma once

namespace game {

// One slot of the day's special shop.
struct SpecialShop {
  int idx = 0;
  int rewardType = 0;
  int rewardValue = 0;
  int buyType = 0;
  int price = 0;
  int discount = 0;
  bool isBuy = false;
};

}  // namespace game
