/*
 * Numbers the toy kinds explicitly from 0 to 9, with 0 for none.
 */
#pragma once

namespace game {

enum class Toy_Type : int {
  None = 0,
  Tip_Percent = 1,
  Ad_Gem = 2,
  Ad_Boost = 3,
  Off_Price = 4,
  Tip_Price = 5,
  Off_Max_Time = 6,
  Ad_Boost_Time = 7,
  Customer_Speed = 8,
  Ad_Reward_Price = 9,
};

}  // namespace game
