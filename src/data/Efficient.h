#pragma once

#include "engine/DateTime.h"

namespace game {

// A saved boost item.
struct Efficient {
  int idx = 0;
  engine::DateTime remainTime;  // the end of the effect
  engine::DateTime coolTime;
  int count = 0;
  bool isSpecial = false;
};

}  // namespace game
