#include "stage/characters/Server.h"

#include "stage/KitchenFood.h"
#include "stage/StageManager.h"
#include "stage/characters/FoodPickup.h"
#include "stage/characters/FoodReceive.h"
#include "stage/characters/MakeFood.h"
#include "stage/characters/OrderReceive.h"
#include "stage/characters/TargetMove.h"

namespace game {

namespace {
constexpr int kServerSpeedKey = 6;
}

void Server::Awake() {
  Staff::Awake();
  viewState = static_cast<int>(state);
}

void Server::Update() {
  Ani_State_Check();
  Check_Next_Action();
}

void Server::UpdateData() {
  if (stageMgr == nullptr) return;
  for (const auto& record : stageMgr->charUpgradeData) {
    if (record && record->charType == kServerSpeedKey) {
      characterUpgradeData = record;
      return;
    }
  }
}

void Server::Check_Next_Action() {
  if (!ReadyForNextAction()) return;
  if (!order) {
    if (HelpTimeIsOver() || stageMgr == nullptr) return;
    // A waiting guest always comes before any dish.
    order = stageMgr->Check_Order_List();
    if (!order) order = stageMgr->Check_Food_OrderList(static_cast<int>(Character_Type::Server));
    if (!order) return;
  }
  BreakOffRest();
  engine::GameObject* self = &GetGameObject();
  using D = Order::Order_data;
  switch (order->data) {
    case D::Order:
      if (food || order->maker) return;
      order->maker = self;
      stageMgr->Set_Working_Bench(order->workBench.Get(), self);
      ActionStart<TargetMove>(self, order->workBench.Get(), Character_State::move);
      ActionStart<MakeFood>(self, order, Character_State::cook);
      return;
    case D::Wait:
      ActionStart<TargetMove>(self, order->table.Get(), Character_State::move);
      ActionStart<OrderReceive>(self, order, Character_State::order);
      return;
    case D::Process:
    case D::Pickup:
      if (!food) return;
      ActionStart<TargetMove>(self, order->table.Get(), Character_State::trans);
      ActionStart<FoodReceive>(self, order, Character_State::trans);
      return;
    case D::Expedition: {
      std::shared_ptr<KitchenFood> plate = order->plate.lock();
      if (food || !plate) return;
      ActionStart<TargetMove>(self, plate->PPosition.Get(), Character_State::trans);
      ActionStart<FoodPickup>(self, order, Character_State::trans);
      return;
    }
    default:
      return;
  }
}

void Server::Set_Food() {
  food = order ? order->food : nullptr;
  if (!food) return;
  ShowFood(*food, totalPrice ? *totalPrice : CustomNumeric(), false);
}

}  // namespace game
