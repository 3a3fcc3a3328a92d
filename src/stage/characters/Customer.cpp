/*
 * Takes a guest through one visit, driven by Check_Next_Action whenever the guest is idle with an
 * empty queue. Which of chair and order it holds tells the stage of the visit: neither means find
 * a chair, a chair alone means place the order, and both mean wait until FoodReceive has ended the
 * order. The guest then walks out, goes back to the stage's pool and is switched off, and OnEnable
 * clears the visit's state for the next one.
 */
#include "stage/characters/Customer.h"

#include "data/DataManager.h"
#include "data/SoundManager.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "stage/characters/FaceTheTable.h"
#include "stage/characters/GuestTip.h"
#include "stage/characters/TargetMove.h"

namespace game {

void Customer::Awake() {
  Character::Awake();
  // The role goes with the class, whatever the template says.
  type = Character_Type::Customer;
  // The upper bound is exclusive: with nine looks this is Range(1, 10), giving 1 to 9.
  const int n = GetWorld().GetRandom().Range(1, kLookCount + 1);
  engine::Transform& self = GetTransform();
  if (self.ChildCount() > 0) {
    const std::string path = "Animal_Pre/cat_000" + std::to_string(n);
    auto look = engine::Assets::Instantiate<engine::Ref<engine::GameObject>(engine::World&)>(
        path, GetWorld());
    if (look && look->Get() != nullptr) {
      engine::GameObject* body = look->Get();
      // The look hangs under the first child, so a template without children gets none.
      body->GetTransform().SetParent(self.GetChild(0), false);
      body->GetTransform().SetSiblingIndex(0);
      charPre = engine::Ref<engine::GameObject>(body);
      character = engine::Ref<engine::Transform>(&body->GetTransform());
    }
  }
  if (stageMgr != nullptr) stageMgr->Set_Awake_Customer(this);
}

// Pooled guests come back through here. Without the resets, a returning guest would still hold its
// ended order and leave again at once.
void Customer::OnEnable() {
  Character::OnEnable();
  current_order.reset();
  pur_chair.reset();
  endedOrder_ = nullptr;
}

void Customer::Update() {
  Character::Update();
  if (state == Character_State::idle && actions.empty()) Check_Next_Action();
}

void Customer::Check_Next_Action() {
  if (stageMgr == nullptr) return;
  if (!current_order && !pur_chair) {
    std::shared_ptr<Chair> chair = stageMgr->Check_Empty_Chair();
    if (!chair) return;  // every chair is taken; the next frame tries again
    pur_chair = chair;
    // The chair is claimed before the walk starts, so the guest's name is on it while it is still
    // on its way.
    chair->customer = engine::Ref<engine::GameObject>(&GetGameObject());
    ActionStart<TargetMove>(&GetGameObject(), chair->CPosition.Get(), Character_State::move);
    // Seated, the guest turns to its table before it orders; a chair without a table to face
    // leaves the guest as it arrived.
    if (chair->FPosition) {
      ActionStart<FaceTheTable>(&GetGameObject(), chair->FPosition.Get(), Character_State::idle);
    }
    return;
  }
  if (!current_order) {
    // Orders only while the chair still names this guest.
    if (pur_chair->customer.Get() == &GetGameObject()) MakeNewOrder();
    return;
  }
  // The pointers are compared first, so the order's own memory is read only once FoodReceive has
  // ended this very order. This step is reached again when the walk out has emptied the queue.
  if (current_order.get() == endedOrder_ && current_order->data == Order::Order_data::End) {
    stageMgr->Set_Wait_Customer(this);
    GetGameObject().SetActive(false);
  }
}

void Customer::MakeNewOrder() {
  auto order = std::make_shared<Order>();
  order->table = pur_chair->OPosition;
  order->customer = engine::Ref<engine::GameObject>(&GetGameObject());
  // The order starts in Wait, and the guest keeps a handle to the same object that the stage
  // receives.
  order->data = Order::Order_data::Wait;
  current_order = order;
  stageMgr->Set_Order(order);
}

void Customer::SetOrderImg(int foodNum, int count) {
  if (SoundManager* sound = SoundManager::CheckInstance()) {
    sound->PlaySound(EffectSoundType::effectOrder);
    sound->PlaySound(CommonSoundType::commonQuestion);
  }
  if (engine::SpriteRenderer* picture = _foodImg.Get()) {
    const OrderManager* orders = OrderManager::CheckInstance();
    const Food_Info* info = orders != nullptr ? orders->GetFoodInfo(foodNum) : nullptr;
    if (info != nullptr) {
      auto sprite = engine::Assets::LoadSprite("Food/" + info->food_name);
      picture->SetSprite(sprite);
      // One pixel is 0.01 units, so a picture of 120 by 80 pixels becomes 1.2 by 0.8.
      if (sprite) picture->SetSize(sprite->PixelSize() * 0.01f);
    }
  }
  if (engine::Text* label = _count.Get()) label->SetText(std::to_string(count));
  if (engine::Transform* bubble = orderImg.Get()) bubble->GetGameObject().SetActive(true);
}

void Customer::RemoveOrderImg() {
  if (engine::Transform* bubble = orderImg.Get()) bubble->GetGameObject().SetActive(false);
}

void Customer::FoodReceive(const Order& order) {
  if (!current_order) {
    engine::Log::Error("orderIsNull");
    return;
  }
  // An order without a price counts as a default amount, so the portion is still received.
  const CustomNumeric price = order.totalPrice ? *order.totalPrice : CustomNumeric();
  current_order->count -= 1;
  if (engine::Text* label = _count.Get()) label->SetText(std::to_string(current_order->count));
  MoneyEffect(price.ToString());
  // With three portions ordered, the first two calls stop here with 2 and 1 left; the third ends
  // the visit.
  if (current_order->count > 0) return;

  RemoveOrderImg();
  // The tip is rolled on the price of the last portion alone, and before the chair is cleared,
  // since the tip is placed at that chair.
  Tip_Check(price);
  current_order->data = Order::Order_data::End;
  // Check_Next_Action needs this mark as well as the End phase before it lets the guest go.
  endedOrder_ = current_order.get();
  if (stageMgr != nullptr) {
    ActionStart<TargetMove>(&GetGameObject(), stageMgr->Cust_End_Position.Get(),
                            Character_State::move);
    // The chair is free at once, before the guest has walked out.
    if (pur_chair) stageMgr->Clear_Chair(pur_chair);
    stageMgr->Order_End(this);
  }
}

void Customer::MoneyEffect(const std::string& price) {
  if (stageMgr == nullptr) return;
  const engine::Vector3 at = GetTransform().Position();
  stageMgr->SetMoneyEffect(at.x, at.y, at.z, price);
}

void Customer::Tip_Check(const CustomNumeric& foodPrice) {
  std::optional<CustomNumeric> tip = GuestTip::Roll(GetWorld(), foodPrice);
  // No tip may be rolled at all, and one is placed only where there is a chair to leave it at.
  if (tip && stageMgr != nullptr && pur_chair) {
    stageMgr->SetTip(pur_chair->TPosition.Get(), *tip, pur_chair->TipOrder);
  }
}

}  // namespace game
