#include "stage/characters/FoodReceive.h"

#include "data/DataManager.h"
#include "stage/Order.h"
#include "stage/characters/IGuest.h"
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
    if (IGuest* guest = Staff::GuestOf(order->customer.Get())) guest->FoodReceive(order);
  }
  engine::GameObject* maker = order ? order->maker.Get() : nullptr;
  Server* owner = maker != nullptr ? maker->GetComponent<Server>() : nullptr;
  (owner != nullptr ? owner : server)->Del_Food();
  server->state = Character_State::back;
  co_await engine::WaitForSeconds(0.1);
}

}  // namespace game
