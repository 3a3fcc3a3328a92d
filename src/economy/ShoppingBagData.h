#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "data/FieldDescriptor.h"

namespace game {

// A row of the shopping-bag table; the normal bag has one per level.
struct ShoppingBagData {
  std::int32_t idx = 0;
  std::string shopping_bag_name;  // language key
  std::int32_t shopping_bag_type = 0;
  std::int32_t item_box_num = 0;
  std::int32_t quantity = 0;
  std::int32_t levelup_condition = 0;
  std::int32_t price = 0;
  std::string image;
  std::string probability;  // comma-separated percentages shown to the player
  std::int32_t benefit_box_num = 0;

  static constexpr auto Fields() {
    return std::tuple{ORVESSA_FIELD(ShoppingBagData, idx),
                      ORVESSA_FIELD(ShoppingBagData, shopping_bag_name),
                      ORVESSA_FIELD(ShoppingBagData, shopping_bag_type),
                      ORVESSA_FIELD(ShoppingBagData, item_box_num),
                      ORVESSA_FIELD(ShoppingBagData, quantity),
                      ORVESSA_FIELD(ShoppingBagData, levelup_condition),
                      ORVESSA_FIELD(ShoppingBagData, price),
                      ORVESSA_FIELD(ShoppingBagData, image),
                      ORVESSA_FIELD(ShoppingBagData, probability),
                      ORVESSA_FIELD(ShoppingBagData, benefit_box_num)};
  }
};

// A row of the item table (loaded, read by nothing yet).
struct Item_Data {
  std::int32_t idx = 0;
  std::string item_name;
  std::int32_t item_type = 0;
  std::string image;

  static constexpr auto Fields() {
    return std::tuple{ORVESSA_FIELD(Item_Data, idx), ORVESSA_FIELD(Item_Data, item_name),
                      ORVESSA_FIELD(Item_Data, item_type), ORVESSA_FIELD(Item_Data, image)};
  }
};

// A row of the item-box table: one weighted item of a box.
struct Item_Box_Data {
  std::int32_t box_num = 0;
  std::int32_t reward_type = 0;   // 4 costume, 2 gems
  std::int32_t reward_value = 0;  // costume row idx, or gems
  std::int32_t quantity = 0;
  std::int32_t rate_point = 0;
  std::int32_t gem_value = 0;

  static constexpr auto Fields() {
    return std::tuple{
        ORVESSA_FIELD(Item_Box_Data, box_num),      ORVESSA_FIELD(Item_Box_Data, reward_type),
        ORVESSA_FIELD(Item_Box_Data, reward_value), ORVESSA_FIELD(Item_Box_Data, quantity),
        ORVESSA_FIELD(Item_Box_Data, rate_point),   ORVESSA_FIELD(Item_Box_Data, gem_value)};
  }
};

}  // namespace game
