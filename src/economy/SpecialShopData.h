#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "data/FieldDescriptor.h"

namespace game {

// A row of the merchant table: one slot of the daily special shop.
struct SpecialShopData {
  std::int32_t product_slot = 0;
  std::int32_t slot_type = 0;  // 1 gems, 2 package, 3 shopping bag, 4 item box
  std::string slot_value;
  std::int32_t buy_type = 0;
  std::string discount;
  std::string rate;

  static constexpr auto Fields() {
    return std::tuple{
        ORVESSA_FIELD(SpecialShopData, product_slot), ORVESSA_FIELD(SpecialShopData, slot_type),
        ORVESSA_FIELD(SpecialShopData, slot_value),   ORVESSA_FIELD(SpecialShopData, buy_type),
        ORVESSA_FIELD(SpecialShopData, discount),     ORVESSA_FIELD(SpecialShopData, rate)};
  }
};

}  // namespace game
