#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "data/FieldDescriptor.h"

namespace game {

// A row of the dish-info table.
struct Food_Info {
  std::int32_t food_num = 0;
  std::string food_name;                // language key, and the picture "Food/" + food_name
  bool kitchen_hall_sortation = false;  // a hall dish, cooked and served by a server

  static constexpr auto Fields() {
    return std::tuple{ORVESSA_FIELD(Food_Info, food_num), ORVESSA_FIELD(Food_Info, food_name),
                      ORVESSA_FIELD(Food_Info, kitchen_hall_sortation)};
  }
};

// A row of the star-grade table: the dish level at which a grade is reached.
struct Star_Grade {
  std::int32_t menu_level = 0;
  std::int32_t grade = 0;
  std::int32_t count = 0;

  static constexpr auto Fields() {
    return std::tuple{ORVESSA_FIELD(Star_Grade, menu_level), ORVESSA_FIELD(Star_Grade, grade),
                      ORVESSA_FIELD(Star_Grade, count)};
  }
};

}  // namespace game
