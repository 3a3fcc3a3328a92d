#pragma once

namespace game {

// A figure kind's move-speed upgrades, shared between the stage's upgrade records and the
// figures of that kind.
struct CharUpData {
  // The record's key: the speed upgrades use their upgrade type (5 chefs, 6 servers).
  int charType = 0;
  // Summed move-speed upgrade options.
  float speedM = 0;
};

}  // namespace game
