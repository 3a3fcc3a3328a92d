#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "data/FieldDescriptor.h"

namespace game {

// The rows behind the toy, boost, pass and help-character records.

// A row of the toy table; idx is the toy's Toy_Type value.
struct Toy {
  std::int32_t idx = 0;
  std::string toy_explain;  // language key of a format text with one placeholder
  std::int32_t level = 0;
  std::int32_t max_level = 0;
  std::int32_t preceeding_toy = 0;
  float value = 0;
  float upgrade_value = 0;
  std::int32_t price_type = 0;
  std::int32_t open_price = 0;
  std::int32_t up_def_price = 0;
  std::int32_t up_plus_price = 0;
  std::string image;

  // The toy's effect at that level; the saved value of an owned toy always follows it.
  float ValueAt(int atLevel) const {
    return value + upgrade_value * static_cast<float>(atLevel - 1);
  }

  static constexpr auto Fields() {
    return std::tuple{ORVESSA_FIELD(Toy, idx),
                      ORVESSA_FIELD(Toy, toy_explain),
                      ORVESSA_FIELD(Toy, level),
                      ORVESSA_FIELD(Toy, max_level),
                      ORVESSA_FIELD(Toy, preceeding_toy),
                      ORVESSA_FIELD(Toy, value),
                      ORVESSA_FIELD(Toy, upgrade_value),
                      ORVESSA_FIELD(Toy, price_type),
                      ORVESSA_FIELD(Toy, open_price),
                      ORVESSA_FIELD(Toy, up_def_price),
                      ORVESSA_FIELD(Toy, up_plus_price),
                      ORVESSA_FIELD(Toy, image)};
  }
};

// A row of the boost-item table.
struct Efficient_Data {
  std::int32_t idx = 0;
  std::string item_name;  // language key
  std::int32_t type = 0;
  std::int32_t special_condition = 0;
  std::int32_t special_condition_count = 0;
  std::int32_t ap_time = 0;  // seconds the effect lasts
  std::int32_t buy_type = 0;
  std::int32_t price = 0;      // gems
  std::int32_t cool_time = 0;  // seconds
  std::int32_t tab = 0;
  std::string efficient_icon;

  static constexpr auto Fields() {
    return std::tuple{ORVESSA_FIELD(Efficient_Data, idx),
                      ORVESSA_FIELD(Efficient_Data, item_name),
                      ORVESSA_FIELD(Efficient_Data, type),
                      ORVESSA_FIELD(Efficient_Data, special_condition),
                      ORVESSA_FIELD(Efficient_Data, special_condition_count),
                      ORVESSA_FIELD(Efficient_Data, ap_time),
                      ORVESSA_FIELD(Efficient_Data, buy_type),
                      ORVESSA_FIELD(Efficient_Data, price),
                      ORVESSA_FIELD(Efficient_Data, cool_time),
                      ORVESSA_FIELD(Efficient_Data, tab),
                      ORVESSA_FIELD(Efficient_Data, efficient_icon)};
  }
};

// A row of the location-pass table: one reward step.
struct Pass_Data {
  std::int32_t local_num = 0;
  std::int32_t target_stage = 0;
  std::int32_t reward_quantity = 0;
  std::int32_t pre_reward_quantity = 0;
  std::int32_t bonus_reward_quantity = 0;

  static constexpr auto Fields() {
    return std::tuple{ORVESSA_FIELD(Pass_Data, local_num), ORVESSA_FIELD(Pass_Data, target_stage),
                      ORVESSA_FIELD(Pass_Data, reward_quantity),
                      ORVESSA_FIELD(Pass_Data, pre_reward_quantity),
                      ORVESSA_FIELD(Pass_Data, bonus_reward_quantity)};
  }
};

// A row of the help-character table: one look.
struct Help_Data {
  std::int32_t boss_num = 0;
  std::string boss_name;  // language key
  std::string boss_work_in;
  std::string boss_work_out;

  static constexpr auto Fields() {
    return std::tuple{ORVESSA_FIELD(Help_Data, boss_num), ORVESSA_FIELD(Help_Data, boss_name),
                      ORVESSA_FIELD(Help_Data, boss_work_in),
                      ORVESSA_FIELD(Help_Data, boss_work_out)};
  }
};

}  // namespace game
