/*
 * Hands a plated order to a server: state, price and maker are written to the order and server,
 * then the order leaves its plate and the dish appears in hand.
 */
#include "stage/characters/FoodPickup.h"

#include <algorithm>

#include "stage/KitchenFood.h"
#include "stage/Order.h"
#include "stage/StageManager.h"
#include "stage/characters/Server.h"

namespace game {

engine::Routine FoodPickup::Execute() {
  auto* server = GetComponent<Server>();
  if (server == nullptr) co_return;
  if (std::shared_ptr<Order> order = server->order) {
    order->data = Order::Order_data::Pickup;
    server->totalPrice = order->totalPrice;
    // FoodReceive looks this maker up again to find whose dish to remove.
    order->maker = &GetGameObject();
    if (std::shared_ptr<KitchenFood> plate = order->plate.lock()) {
      std::erase(plate->orderFood, order);
      // The plate shows the dish below the one taken, or nothing.
      if (StageManager* stage = StageManager::CheckInstance()) stage->UpdateKitchenImg(plate);
    }
    server->Set_Food();
  }
  server->state = Character_State::idle;
  co_await engine::WaitForSeconds(0.1);
}

}  // namespace game
