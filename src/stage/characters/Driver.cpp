/*
 * Takes a boat through one drive-through visit, decided in Check_Next_Action whenever the boat is
 * idle with an empty queue. Two handles carry the state: waitOrder stands for the visit as a
 * whole, while current_orders lists the dishes once they are set. The boat sails to the ordering
 * point, places waitOrder, moves on to pickup when the dishes arrive and marks itself ready there.
 * FoodReceive counts the portions down and, at the last one, ends waitOrder, empties the list and
 * sends the boat out to the pool.
 */
#include "stage/characters/Driver.h"

#include <cmath>

#include "data/DataManager.h"
#include "data/SoundManager.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "stage/OrderManager.h"
#include "stage/characters/GuestTip.h"
#include "stage/characters/TargetMove.h"

namespace game {

void Driver::Awake() {
  Character::Awake();
  // The role goes with the class, whatever the template says.
  type = Character_Type::Driver;
  // The upper bound is exclusive: Range(1, 4) gives boats 1 to 3.
  const int n = GetWorld().GetRandom().Range(1, kLookCount + 1);
  engine::Transform& self = GetTransform();
  if (self.ChildCount() > 0) {
    auto look = engine::Assets::Instantiate<engine::Ref<engine::GameObject>(engine::World&)>(
        "Animal_Pre/boat_" + std::to_string(n), GetWorld());
    if (look && look->Get() != nullptr) {
      look->Get()->GetTransform().SetParent(self.GetChild(0), false);
      charPre = *look;
    }
  }
  if (stageMgr != nullptr) stageMgr->Set_Awake_Driver(this);
}

// Readies a pooled boat for its next visit. current_orders is not cleared here, because
// FoodReceive empties it when the boat is served.
void Driver::OnEnable() {
  Character::OnEnable();
  waitOrder.reset();
  isReady = false;
  drivePosition.reset();
}

void Driver::Update() {
  Character::Update();
  if (state == Character_State::idle && actions.empty()) Check_Next_Action();
}

void Driver::Check_Next_Action() {
  if (stageMgr == nullptr) return;
  if (!waitOrder) {
    // A known table means the walk queued below has already run, so the boat is at the ordering
    // point and can order. The first pass stores the table and queues that walk; the next idle
    // pass comes here.
    if (drivePosition) {
      MakeNewOrder();
    } else {
      drivePosition = stageMgr->DTable;
      ActionStart<TargetMove>(&GetGameObject(), drivePosition->DOPosition.Get(),
                              Character_State::move);
    }
    return;
  }
  if (waitOrder->data == Order::Order_data::Wait && current_orders) {
    // The waiting order stays in Wait until the boat is served, so this repeats whenever
    // the queue runs empty; a walk to where the boat already is ends at once.
    ActionStart<TargetMove>(&GetGameObject(), drivePosition->PPosition.Get(),
                            Character_State::move);
    // The boat is itself an action: queued behind the walk, its Execute sets isReady only after
    // the arrival.
    EnqueueAction(this);
    return;
  }
  // Both conditions hold only after FoodReceive has finished the visit, and the walk out it queued
  // must be over before this runs.
  if (waitOrder->data == Order::Order_data::End && !current_orders) {
    stageMgr->Set_Wait_Driver(this);
    GetGameObject().SetActive(false);
  }
}

// Places the waiting order for the boat as a whole; the single dishes come later through
// Set_Current_Orders.
void Driver::MakeNewOrder() {
  auto order = std::make_shared<Order>();
  order->table = drivePosition->SOPosition;
  order->customer = engine::Ref<engine::GameObject>(&GetGameObject());
  order->data = Order::Order_data::Wait;
  waitOrder = order;
  stageMgr->Set_Order(order);
}

engine::Routine Driver::Execute() {
  engine::RoutineHandle ready = StartCoroutine(SetReadyToPickup());
  // Waits for the inner routine, so this action lasts until the ready mark has been set and a
  // frame has passed.
  if (ready) co_await ready;
}

engine::Routine Driver::SetReadyToPickup() {
  // Stays set until OnEnable clears it for the next visit.
  isReady = true;
  co_await engine::NextFrame{};
}

engine::Transform* Driver::Slot(int index) const {
  engine::Transform* bubble = orderImg.Get();
  // Null for a missing bubble or one with fewer children than slots, so callers test the result.
  if (bubble == nullptr || index >= bubble->ChildCount()) return nullptr;
  return bubble->GetChild(index);
}

void Driver::SetOrderImg() {
  if (SoundManager* sound = SoundManager::CheckInstance()) {
    sound->PlaySound(EffectSoundType::effectOrder);
    sound->PlaySound(CommonSoundType::commonQuestion);
  }
  // All slots are hidden first, so that an order of two dishes doesn't leave slots three and four
  // showing an earlier one.
  RemoveOrderImg();
  if (!current_orders) return;
  const OrderManager* orders = OrderManager::CheckInstance();
  // Entry i belongs to slot i, here and in ResetOrderImg; entries past the fourth are not drawn.
  for (int i = 0; i < static_cast<int>(current_orders->size()) && i < kSlotCount; ++i) {
    engine::Transform* slot = Slot(i);
    const auto& entry = (*current_orders)[i];
    if (slot == nullptr || !entry) continue;
    // A slot without children serves as its own holder.
    engine::Transform* holder = slot->ChildCount() > 0 ? slot->GetChild(0) : slot;
    // The true argument has the search take in inactive objects too, as the slots are hidden at
    // this point.
    auto* picture = holder->GetGameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    const Food_Info* info =
        orders != nullptr && entry->food ? orders->GetFoodInfo(entry->food->foodNum) : nullptr;
    if (picture != nullptr && info != nullptr) {
      auto sprite = engine::Assets::LoadSprite("Food/" + info->food_name);
      picture->SetSprite(sprite);
      if (sprite) picture->SetSize(sprite->PixelSize() * 0.01f);
    }
    if (auto* label = holder->GetGameObject().GetComponentInChildren<engine::Text>(true)) {
      label->SetText(std::to_string(entry->count));
    }
    slot->GetGameObject().SetActive(true);
  }
}

void Driver::RemoveOrderImg() {
  for (int i = 0; i < kSlotCount; ++i) {
    if (engine::Transform* slot = Slot(i)) slot->GetGameObject().SetActive(false);
  }
}

// Refreshes the counts only and leaves the pictures alone; a dish with nothing left to come loses
// its slot.
void Driver::ResetOrderImg() {
  if (!current_orders) return;
  for (int i = 0; i < static_cast<int>(current_orders->size()) && i < kSlotCount; ++i) {
    engine::Transform* slot = Slot(i);
    const auto& entry = (*current_orders)[i];
    if (slot == nullptr || !entry) continue;
    engine::Transform* holder = slot->ChildCount() > 0 ? slot->GetChild(0) : slot;
    if (auto* label = holder->GetGameObject().GetComponentInChildren<engine::Text>(true)) {
      label->SetText(std::to_string(entry->count));
    }
    if (entry->count == 0) slot->GetGameObject().SetActive(false);
  }
}

void Driver::Set_Current_Orders(std::vector<std::shared_ptr<Order>> orders) {
  current_orders = std::move(orders);
  // The bubble is redrawn with each new list, so picture and data start out in step.
  SetOrderImg();
}

void Driver::FoodReceive(const Order& order) {
  if (!current_orders) {
    engine::Log::Error("orderIsNull");
    return;
  }
  const CustomNumeric price = order.totalPrice ? *order.totalPrice : CustomNumeric();
  // -1 stands for an order without food.
  const int foodNum = order.food ? order.food->foodNum : -1;
  std::shared_ptr<Order> entry;
  // The portion is booked on the first entry of the same dish, found by food number and not by
  // order object.
  for (const auto& candidate : *current_orders) {
    if (candidate && candidate->food && candidate->food->foodNum == foodNum) {
      entry = candidate;
      break;
    }
  }
  if (entry) {
    MoneyEffect(price.ToString());
    entry->count -= 1;
  } else {
    engine::Log::Error("orderIsNull");
  }
  // Comes after the count has gone down, so the labels show what is still to come.
  ResetOrderImg();

  // The entries carry no price of their own: the tip base is the number of entries times
  // the price of the portion served last.
  CustomNumeric sum;
  for (const auto& each : *current_orders) {
    if (!each) continue;
    // One dish with portions left keeps the boat waiting. Finished entries ahead of it have
    // already been marked End by then, which a later call simply repeats.
    if (each->count != 0) return;
    each->data = Order::Order_data::End;
    // Three dishes with a last portion at 50 give a base of 150, whatever the other two cost.
    sum = sum + price;
  }
  RemoveOrderImg();
  Tip_Check(sum);
  if (stageMgr != nullptr) {
    ActionStart<TargetMove>(&GetGameObject(), stageMgr->Cust_End_Position.Get(),
                            Character_State::move);
  }
  // Ending waitOrder and emptying the list belong together: Check_Next_Action tests both before it
  // returns the boat to the pool.
  if (waitOrder) waitOrder->data = Order::Order_data::End;
  // The loops above read this list, so it is emptied only after them.
  current_orders.reset();
  if (stageMgr != nullptr) stageMgr->Order_End(this);
}

void Driver::MoneyEffect(const std::string& price) {
  if (stageMgr == nullptr) return;
  const engine::Vector3 at = GetTransform().Position();
  stageMgr->SetMoneyEffect(at.x, at.y, at.z, price);
}

void Driver::Tip_Check(const CustomNumeric& foodPrice) {
  std::optional<CustomNumeric> tip = GuestTip::Roll(GetWorld(), foodPrice);
  if (!tip || stageMgr == nullptr || !drivePosition) return;
  engine::Transform* place = drivePosition->TPosition.Get();
  if (place == nullptr) return;
  // The tip's order value comes from its height: the lower the place, the higher the value. At y =
  // -2 it is 2020, at y = 1.5 it is -1515; the cast drops any fraction.
  stageMgr->SetTip(place, *tip, static_cast<int>(place->Position().y * -1010.0f));
}

}  // namespace game
