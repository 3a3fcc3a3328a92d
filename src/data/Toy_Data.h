#pragma once

#include "data/Toy_Type.h"

namespace game {

// An owned toy.
struct Toy_Data {
  Toy_Type type = Toy_Type::None;
  int level = 0;
  float value = 0.0f;
};

}  // namespace game
