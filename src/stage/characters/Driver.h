#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CustomNumeric.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "stage/DriveTable.h"
#include "stage/Order.h"
#include "stage/StageManager.h"
#include "stage/characters/Character.h"
#include "stage/characters/IAction.h"

namespace game {

// A guest in a boat on the drive-through: sails to the ordering point, orders up to four
// dishes, sails to the pickup point and is ready there, receives, may tip, sails out and
// waits in the stage's pool. Its own action marks it ready at the pickup point.
class Driver : public Character, public IAction, public StageManager::BoatAtWindow {
 public:
  static constexpr int kLookCount = 3;
  static constexpr int kSlotCount = 4;

  // One entry per ordered dish, with its portions still to come in `count`; none before
  // the order is taken and after the boat is served.
  std::optional<std::vector<std::shared_ptr<Order>>> current_orders;
  std::shared_ptr<Order> waitOrder;
  std::shared_ptr<DriveTable> drivePosition;
  engine::Ref<engine::GameObject> charPre;
  // Four slots (children 0 to 3); each slot's first child holds a picture and a label.
  engine::Ref<engine::Transform> orderImg;
  bool isReady = false;

  void Check_Next_Action();
  void MakeNewOrder();
  engine::Routine Execute() override;
  engine::Routine SetReadyToPickup();
  void SetOrderImg();
  void RemoveOrderImg();
  void ResetOrderImg();
  void FoodReceive(const Order& order);
  void MoneyEffect(const std::string& price);
  void Tip_Check(const CustomNumeric& foodPrice);
  void Set_Current_Orders(std::vector<std::shared_ptr<Order>> orders);
  Character_State GetState() const { return state; }
  bool IsReadyAtWindow() const override { return isReady; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::Transform* Slot(int index) const;
};

}  // namespace game
