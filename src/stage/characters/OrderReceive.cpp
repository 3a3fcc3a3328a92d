/*
 * Turns a waiting guest's request into dish orders. After the bar has filled, the stage picks
 * dishes at random: a list with quantities for a boat, one dish with a quantity for a seated
 * guest. Each portion goes to the stage as its own Order copied from the waiting one, and the
 * guest keeps what it needs to show its bubble. The server then drops the waiting order and turns
 * back, even if nothing was chosen.
 */
#include "stage/characters/OrderReceive.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "stage/Order.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "stage/characters/Customer.h"
#include "stage/characters/Driver.h"
#include "stage/characters/Server.h"

namespace game {

namespace {

// The answer becomes directOrder, which MakeFood reads to put a finished dish straight into the
// server's hands. A dish without info counts as a kitchen dish.
bool IsHallDish(const Food_Data& dish) {
  const OrderManager* menu = OrderManager::CheckInstance();
  const Food_Info* info = menu != nullptr ? menu->GetFoodInfo(dish.foodNum) : nullptr;
  if (info == nullptr) {
    engine::Log::Warning("OrderReceive: no dish info for {}; cooked in the kitchen", dish.foodNum);
    return false;
  }
  return info->kitchen_hall_sortation;
}

void ShowBar(engine::Image* fill, bool shown) {
  if (fill == nullptr) return;
  if (engine::Transform* bar = fill->GetTransform().Parent()) bar->GetGameObject().SetActive(shown);
}

}  // namespace

engine::Routine OrderReceive::Execute() {
  auto* server = GetComponent<Server>();
  if (server == nullptr) co_return;
  server->state = state;
  engine::Image* fill = image.Get();
  ShowBar(fill, true);
  float progress = 0;
  if (fill != nullptr) fill->SetFillAmount(0);
  server->Remove_zzz();
  server->SetPosition_Order();
  while (progress < 1) {
    progress += static_cast<float>(GetWorld().GetClock().DeltaTime());
    // The image is asked for again on each frame, because it may have been destroyed while the
    // routine was waiting.
    if (engine::Image* f = image.Get()) f->SetFillAmount(progress);
    co_await engine::NextFrame{};
  }

  // Read only after the bar is full, so an order withdrawn from the server meanwhile creates no
  // dishes.
  std::shared_ptr<Order> waiting = server->order;
  StageManager* stage = server->stageMgr;
  if (waiting && stage != nullptr) {
    engine::GameObject* guestObject = waiting->customer.Get();
    Character* guestFigure =
        guestObject != nullptr ? guestObject->GetComponent<Character>() : nullptr;
    if (guestFigure != nullptr && guestFigure->type == Character_Type::Driver) {
      auto [dishes, counts] = stage->GetRndFoodList();
      std::vector<std::shared_ptr<Order>> entries;
      // Dishes and counts are paired by position, and the shorter list ends the loop.
      for (size_t k = 0; k < dishes.size() && k < counts.size(); ++k) {
        if (!dishes[k]) continue;
        auto entry = std::make_shared<Order>(*waiting);
        entry->data = Order::Order_data::Order;
        entry->food = dishes[k];
        entry->count = counts[k];
        entry->directOrder = IsHallDish(*dishes[k]);
        if (stage->DTable) entry->table = stage->DTable->DSPosition;
        entries.push_back(entry);
        // The stage gets separate copies, so progress on a portion does not alter the entry the
        // boat keeps. Counts of 2 and 1 give the boat two entries and the stage three orders.
        for (int i = 0; i < counts[k]; ++i) stage->Set_Food_Order(std::make_shared<Order>(*entry));
      }
      if (Driver* boat = guestObject->GetComponent<Driver>()) {
        // SetOrderImg takes no arguments, so the entries are stored before it is called.
        boat->current_orders = std::move(entries);
        boat->SetOrderImg();
      }
    } else {
      auto [dish, quantity] = stage->GetRndFood();
      if (dish) {
        const bool hall = IsHallDish(*dish);
        Customer* guest = guestObject != nullptr ? guestObject->GetComponent<Customer>() : nullptr;
        for (int i = 0; i < quantity; ++i) {
          auto portion = std::make_shared<Order>(*waiting);
          portion->data = Order::Order_data::Order;
          portion->food = dish;
          portion->directOrder = hall;
          // Every portion carries the full quantity, not 1: a quantity of 3 gives three orders,
          // each with a count of 3.
          portion->count = quantity;
          stage->Set_Food_Order(portion);
          // The guest is tied to the first portion only, while its bubble shows the whole
          // quantity.
          if (i == 0 && guest != nullptr) {
            guest->Set_Current_Order(portion);
            guest->SetOrderImg(dish->foodNum, quantity);
          }
        }
      }
    }
  }

  server->order = nullptr;
  ShowBar(image.Get(), false);
  // A figure set to idle during the bar, as GodOfSales::Restart does, stays idle and is not sent
  // back.
  if (server->state != Character_State::idle) server->state = Character_State::back;
  co_await engine::WaitForSeconds(0.1);
}

}  // namespace game
