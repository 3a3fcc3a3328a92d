#pragma once

namespace game {

// A saved stack of costume-gacha bags.
struct ShoppingBag {
  int bagType = 0;
  int quantity = 0;
  int pickCount = 0;
};

}  // namespace game
