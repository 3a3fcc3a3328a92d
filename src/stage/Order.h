#pragma once

#include <cstdint>

namespace game {

// One dish, or a waiting guest's whole order, on its way between guest, server, chef and
// kitchen plate.
class Order {
 public:
  enum class Order_data : std::int32_t {
    None = 0,
    Wait = 1,
    Order = 2,
    Process = 3,
    Expedition = 4,
    PickWait = 5,  // declared, never entered
    Pickup = 6,
    End = 7,
  };

  Order_data data = Order_data::None;
};

}  // namespace game
