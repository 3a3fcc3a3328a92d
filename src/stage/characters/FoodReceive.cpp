/*
 * Ends a dish's journey at the guest: the price is paid, the serving is announced, the guest or
 * boat takes its portion, and the carrying server lets go and heads back. Without an order only
 * the payment, the removal and the state change remain.
 */
#include "stage/characters/FoodReceive.h"

#include "data/DataManager.h"
#include "stage/Order.h"
#include "stage/StageManager.h"
#include "stage/characters/Customer.h"
#include "stage/characters/Driver.h"
#include "stage/characters/Server.h"

namespace game {

engine::Routine FoodReceive::Execute() {
  auto* server = GetComponent<Server>();
  if (server == nullptr) co_return;
  std::shared_ptr<Order> order = server->order;
  // Paid before the guest's bookkeeping, so the pop-up and the money change show together.
  if (server->totalPrice) {
    if (DataManager* data = DataManager::CheckInstance()) data->PlusDollar(*server->totalPrice);
  }
  if (order) {
    if (StageManager* stage = StageManager::CheckInstance()) {
      // Listeners hear of a serving without a price too; they then get a default CustomNumeric.
      stage->DishServed.Invoke(server->totalPrice ? *server->totalPrice : CustomNumeric());
    }
    if (engine::GameObject* guest = order->customer.Get()) {
      auto* figure = guest->GetComponent<Character>();
      if (figure != nullptr && figure->type == Character_Type::Driver) {
        if (auto* boat = guest->GetComponent<Driver>()) boat->FoodReceive(*order);
      } else if (auto* seated = guest->GetComponent<Customer>()) {
        seated->FoodReceive(*order);
      }
    }
  }
  // FoodPickup records the carrying server as maker. If that figure is gone or has no Server, this
  // server drops the dish itself.
  engine::GameObject* maker = order ? order->maker.Get() : nullptr;
  Server* owner = maker != nullptr ? maker->GetComponent<Server>() : nullptr;
  (owner != nullptr ? owner : server)->Del_Food();
  server->state = Character_State::back;
  co_await engine::WaitForSeconds(0.1);
}

}  // namespace game
