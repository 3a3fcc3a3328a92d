#pragma once

#include <memory>
#include <string>

#include "core/CustomNumeric.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "stage/Chair.h"
#include "stage/Order.h"
#include "stage/characters/Character.h"

namespace game {

// A seated guest: claims a free chair, walks there, orders, is served its portions one by
// one, may tip, walks out and waits in the stage's pool for reuse.
class Customer : public Character {
 public:
  // The guest looks, "Animal_Pre/cat_0001" to "Animal_Pre/cat_0009".
  static constexpr int kLookCount = 9;

  // The waiting order, later the first portion order; none while seeking a chair.
  std::shared_ptr<Order> current_order;

 private:
  // The order that its last portion ended, as FoodReceive ends it. A seated guest asks at
  // every frame whether its order has ended; the order lies elsewhere in memory, and only
  // the order named here, beside the guest's handle of it, can have.
  const Order* endedOrder_ = nullptr;

 public:
  std::shared_ptr<Chair> pur_chair;
  engine::Ref<engine::GameObject> charPre;
  // The order bubble; its first child holds the dish picture and the count label.
  engine::Ref<engine::Transform> orderImg;
  engine::Ref<engine::SpriteRenderer> _foodImg;
  engine::Ref<engine::Text> _count;

  void Check_Next_Action();
  void MakeNewOrder();
  void SetOrderImg(int foodNum, int count);
  void RemoveOrderImg();
  // A portion handed over by a server; its totalPrice is what it paid.
  void FoodReceive(const Order& order);
  void MoneyEffect(const std::string& price);
  void Tip_Check(const CustomNumeric& foodPrice);
  Character_State GetState() const { return state; }
  void Set_Current_Order(std::shared_ptr<Order> order) { current_order = std::move(order); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
};

}  // namespace game
