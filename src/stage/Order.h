#pragma once

#include <cstdint>
#include <memory>

#include "core/CustomNumeric.h"
#include "data/Food_Data.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace game {

struct KitchenFood;

// One dish, or a waiting guest's whole order, on its way between guest, server, chef and
// kitchen plate. Whoever holds it owns it: the stage's order queues, a guest, a driver, a
// figure's current job.
class Order {
 public:
  enum class Order_data : std::int32_t {
    None = 0,
    Wait = 1,        // placed by a seated guest or a driver
    Order = 2,       // taken by a server; each portion queued for cooking
    Process = 3,     // a hall dish cooked by a server, to be served by that server
    Expedition = 4,  // cooked by a chef and put on a kitchen plate
    PickWait = 5,    // declared, never entered
    Pickup = 6,      // carried from the plate by a server
    End = 7,         // the guest or driver has everything
  };

  Order() = default;
  // A portion split off an order: everything but the earnings, which are set when it is
  // cooked, and with a dish record of its own.
  Order(const Order& other)
      : data(other.data),
        customer(other.customer),
        directOrder(other.directOrder),
        maker(other.maker),
        table(other.table),
        plate(other.plate),
        food(other.food ? other.food->Copy() : nullptr),
        count(other.count),
        workBench(other.workBench) {}
  Order& operator=(const Order&) = delete;

  Order_data data = Order_data::None;
  engine::Ref<engine::GameObject> customer;
  // A hall dish, cooked and served by a server; otherwise a chef cooks it for a plate.
  bool directOrder = true;
  engine::Ref<engine::GameObject> maker;
  // Where the dish is handed over.
  engine::Ref<engine::Transform> table;
  // The plate the cooked dish goes on. The stage owns its plates, and a plate holds the
  // dishes standing on it; the dish only points back, so that neither keeps the other alive
  // once the scene is gone.
  std::weak_ptr<KitchenFood> plate;
  std::shared_ptr<Food_Data> food;
  // Portions still owed to the guest; the guest is served at 0.
  std::int32_t count = 0;
  engine::Ref<engine::Transform> workBench;
  std::shared_ptr<CustomNumeric> totalPrice;
};

}  // namespace game
