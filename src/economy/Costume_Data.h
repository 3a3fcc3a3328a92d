/*
 * Declares the row types of four costume tables as plain values, each paired with a static
 * Fields() that describes its members. Rows refer to one another by number rather than by pointer:
 * costume_num joins a costume's grade rows to its looks, and grade with sub_grade names a step of
 * the grade ladder. Numbers start at zero and strings empty.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "data/FieldDescriptor.h"

namespace game {

// A row of the costume table: one costume number at one grade and sub-grade.
struct Costume_Data {
  // Names a single grade row, not the whole costume; a package's costume reward line carries this
  // number, not costume_num.
  std::int32_t idx = 0;
  std::int32_t costume_num = 0;
  std::int32_t option_num = 0;  // CostumeAbilityType this row adds; 0 = none
  std::int32_t grade = 0;
  std::int32_t sub_grade = 0;
  std::int32_t slot = 0;  // 1 hat, 2 tunic, 3 accessory
  // Amount of the ability in option_num; with option_num 0 there is no ability for it to apply to.
  std::int32_t option_value = 0;

  // Static and constexpr, so the columns can be walked without a row at hand. A new member needs
  // its own entry here too, or nothing that works through Fields() will see it.
  static constexpr auto Fields() {
    return std::tuple{
        ORVESSA_FIELD(Costume_Data, idx),         ORVESSA_FIELD(Costume_Data, costume_num),
        ORVESSA_FIELD(Costume_Data, option_num),  ORVESSA_FIELD(Costume_Data, grade),
        ORVESSA_FIELD(Costume_Data, sub_grade),   ORVESSA_FIELD(Costume_Data, slot),
        ORVESSA_FIELD(Costume_Data, option_value)};
  }
};

// A row of the costume-info table: a costume's look from a grade on.
struct Costume_Info {
  std::int32_t costume_num = 0;
  std::int32_t cos_set_num = 0;
  std::string costume_name;  // language key
  // Grade at which this row's look begins. With rows at 1 and 5, a costume of grade 3 still has
  // the first look and one of grade 5 the second.
  std::int32_t img_change_grade = 0;
  std::string img;

  static constexpr auto Fields() {
    return std::tuple{
        ORVESSA_FIELD(Costume_Info, costume_num), ORVESSA_FIELD(Costume_Info, cos_set_num),
        ORVESSA_FIELD(Costume_Info, costume_name), ORVESSA_FIELD(Costume_Info, img_change_grade),
        ORVESSA_FIELD(Costume_Info, img)};
  }
};

// A row of the grade table: one step of the grade ladder.
struct Costume_Grade {
  std::int32_t idx = 0;
  std::int32_t grade = 0;
  std::int32_t sub_grade = 0;
  std::string cos_grade;
  std::int32_t max_level = 0;
  std::int32_t def_profit = 0;
  std::int32_t plus_profit = 0;
  std::int32_t level_up_gem = 0;
  std::int32_t option_unlock = 0;
  std::int32_t money_type = 0;
  std::int32_t direct_up_price = 0;
  std::string dp_bg_img;

  static constexpr auto Fields() {
    return std::tuple{ORVESSA_FIELD(Costume_Grade, idx),
                      ORVESSA_FIELD(Costume_Grade, grade),
                      ORVESSA_FIELD(Costume_Grade, sub_grade),
                      ORVESSA_FIELD(Costume_Grade, cos_grade),
                      ORVESSA_FIELD(Costume_Grade, max_level),
                      ORVESSA_FIELD(Costume_Grade, def_profit),
                      ORVESSA_FIELD(Costume_Grade, plus_profit),
                      ORVESSA_FIELD(Costume_Grade, level_up_gem),
                      ORVESSA_FIELD(Costume_Grade, option_unlock),
                      ORVESSA_FIELD(Costume_Grade, money_type),
                      ORVESSA_FIELD(Costume_Grade, direct_up_price),
                      ORVESSA_FIELD(Costume_Grade, dp_bg_img)};
  }
};

// A row of the synthesis table: one rule.
struct Costume_Synthesize {
  std::int32_t goal_num = 0;
  std::int32_t sub_num = 0;
  std::int32_t target_grade = 0;
  std::int32_t sub_grade = 0;
  std::int32_t mtrl_1 = 0;
  std::int32_t mtrl_2 = 0;
  std::int32_t mtrl_sub = 0;
  std::int32_t condition = 0;

  // Keeps declaration order, as the other three do; the tuple's type changes with each entry added
  // or removed.
  static constexpr auto Fields() {
    return std::tuple{ORVESSA_FIELD(Costume_Synthesize, goal_num),
                      ORVESSA_FIELD(Costume_Synthesize, sub_num),
                      ORVESSA_FIELD(Costume_Synthesize, target_grade),
                      ORVESSA_FIELD(Costume_Synthesize, sub_grade),
                      ORVESSA_FIELD(Costume_Synthesize, mtrl_1),
                      ORVESSA_FIELD(Costume_Synthesize, mtrl_2),
                      ORVESSA_FIELD(Costume_Synthesize, mtrl_sub),
                      ORVESSA_FIELD(Costume_Synthesize, condition)};
  }
};

}  // namespace game
