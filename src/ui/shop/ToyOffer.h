#pragma once

#include <string>

#include "data/Toy_Data.h"
#include "economy/Toy.h"

namespace game {

// What the toy screen offers for one toy row: locked until the toy before it in the chain
// is owned, then buyable, then levelled up to its top level.
struct ToyOffer {
  enum class Kind { Locked, Buy, LevelUp, Max };
  Kind kind = Kind::Locked;
  int price = 0;      // gems a tap charges
  bool free = false;  // shown as free
  int level = 0;      // the owned level; 0 when not owned

  // The toy whose ownership opens this one: the one before it, but toy 8 (guest speed)
  // follows toy 6 once the ad-free purchase is owned.
  static int Prerequisite(int idx, bool adSkip);
  // `owned`: the saved toy of the row, may be null. `giftToy2`: the tutorial step that
  // hands out the second toy is running.
  static ToyOffer For(const Toy& row, const Toy_Data* owned, bool prerequisiteOwned, bool giftToy2);

  // The effect as the cells show it: "1.5", "2", "12".
  static std::string EffectText(float effect);
  // "12% -> <color=#FEA5A9> 13%" for effects of 10 or more, else "x1.5 -> ... x2".
  static std::string IncreaseText(float now, float next);
};

}  // namespace game
