/*
 * Runs the chef's decision step each frame: take an order, walk to its bench and cook, then carry
 * the dish to the kitchen plate. The order's phase, together with whether a dish is in hand,
 * selects the next pair of actions, a walk followed by the work itself.
 */
#include "stage/characters/Chef.h"

#include "stage/KitchenFood.h"
#include "stage/StageManager.h"
#include "stage/characters/FoodExpedition.h"
#include "stage/characters/MakeFood.h"
#include "stage/characters/TargetMove.h"

namespace game {

void Chef::Update() {
  Ani_State_Check();
  Check_Next_Action();
}

void Chef::Check_Next_Action() {
  if (!ReadyForNextAction()) return;
  if (!order) {
    // Only taking a new order is barred once help time is over; an order already held is carried
    // through.
    if (HelpTimeIsOver() || stageMgr == nullptr) return;
    order = stageMgr->Check_Food_OrderList(static_cast<int>(Character_Type::Chef));
    if (!order) return;
  }
  BreakOffRest();
  engine::GameObject* self = &GetGameObject();
  // Setting the maker closes this branch for the order, so the bench is claimed and the cooking
  // queued just once.
  if (order->data == Order::Order_data::Order && !food && !order->maker) {
    order->maker = self;
    stageMgr->Set_Working_Bench(order->workBench.Get(), self);
    ActionStart<TargetMove>(self, order->workBench.Get(), Character_State::move);
    ActionStart<MakeFood>(self, order, Character_State::cook);
  } else if (std::shared_ptr<KitchenFood> plate = order->plate.lock();
             order->data == Order::Order_data::Expedition && food && plate) {
    ActionStart<TargetMove>(self, plate->EPosition.Get(), Character_State::trans);
    ActionStart<FoodExpedition>(self, order, Character_State::trans);
  }
}

void Chef::Set_Food(std::shared_ptr<Food_Data> foodData, const CustomNumeric& foodPrice) {
  food = std::move(foodData);
  totalPrice = std::make_shared<CustomNumeric>(foodPrice);
  // A null dish is stored without showing anything.
  if (food) ShowFood(*food, foodPrice, true);
}

}  // namespace game
