/*
 * Finishes a chef's dish: the order joins its plate's list, the plate's picture is refreshed, the
 * stage gets the order, and the dish leaves the chef's hands.
 */
#include "stage/characters/FoodExpedition.h"

#include "stage/KitchenFood.h"
#include "stage/Order.h"
#include "stage/StageManager.h"
#include "stage/characters/Chef.h"

namespace game {

engine::Routine FoodExpedition::Execute() {
  auto* chef = GetComponent<Chef>();
  if (chef == nullptr) co_return;
  std::shared_ptr<Order> order = chef->order;
  if (order) {
    std::shared_ptr<KitchenFood> plate = order->plate.lock();
    if (plate) plate->orderFood.push_back(order);
    if (StageManager* stage = StageManager::CheckInstance()) {
      if (plate) stage->UpdateKitchenImg(plate);
      stage->Set_Food_Order(order);
    }
  }
  chef->state = Character_State::back;
  // The dish is removed from the maker named in the order; this chef stands in when that maker is
  // gone or has no Chef.
  engine::GameObject* maker = order ? order->maker.Get() : nullptr;
  Chef* owner = maker != nullptr ? maker->GetComponent<Chef>() : nullptr;
  (owner != nullptr ? owner : chef)->Del_Food();
  co_await engine::WaitForSeconds(0.1);
}

}  // namespace game
