#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "data/FieldDescriptor.h"

namespace game {

// A row of the stage table, one per stage.
struct Stage_Data {
  std::int32_t local_num = 0;
  std::int32_t stage_num = 0;
  std::string stage_name;  // language key
  std::string food_num;    // the stage's dish numbers, comma-separated
  std::int32_t def_customer = 0;
  std::string stage_icon;
  std::string island_icon;
  std::string pannel_icon;
  std::int32_t reward_type = 0;  // RewardType of the clear reward; 0 = none
  std::string quantity;          // value of that reward as text

  static constexpr auto Fields() {
    return std::tuple{
        ORVESSA_FIELD(Stage_Data, local_num),    ORVESSA_FIELD(Stage_Data, stage_num),
        ORVESSA_FIELD(Stage_Data, stage_name),   ORVESSA_FIELD(Stage_Data, food_num),
        ORVESSA_FIELD(Stage_Data, def_customer), ORVESSA_FIELD(Stage_Data, stage_icon),
        ORVESSA_FIELD(Stage_Data, island_icon),  ORVESSA_FIELD(Stage_Data, pannel_icon),
        ORVESSA_FIELD(Stage_Data, reward_type),  ORVESSA_FIELD(Stage_Data, quantity)};
  }
};

// A row of the location table.
struct Local_Area {
  std::int32_t local_num = 0;
  std::string local_name;  // language key
  std::string local_icon;

  static constexpr auto Fields() {
    return std::tuple{ORVESSA_FIELD(Local_Area, local_num), ORVESSA_FIELD(Local_Area, local_name),
                      ORVESSA_FIELD(Local_Area, local_icon)};
  }
};

}  // namespace game
