#pragma once

namespace game {

// A figure's role; the value is a setting of each figure's template.
enum class Character_Type : int {
  None = 0,
  Main = 1,
  Chef = 2,
  Server = 3,
  Customer = 4,
  Help = 5,
  Driver = 6,
};

}  // namespace game
