#pragma once

namespace game {

// The abilities a costume row can add (`Costume_Data::option_num`); the values are table
// data. The single-role make-speed members carry the role's character type (main 1, chef 2,
// server 3) and the single-role walking-speed members that value plus 4.
enum class CostumeAbilityType : int {
  none = 0,
  main_make_speed = 1,
  chef_make_speed = 2,
  server_make_speed = 3,
  all_make_speed = 4,
  main_speed = 5,
  chef_speed = 6,
  server_speed = 7,
  all_speed = 8,
  price_add = 9,
  amaizing_tip = 10,
  op_ug_reduce = 11,  // cut of operation-upgrade prices, percent
  menu_reduce = 12,   // cut of dish level-up prices, percent
  time_skip = 13,
  main_perfect_food = 14,
  all_perfect_food = 15,
  costume_profit = 16,
};

}  // namespace game
