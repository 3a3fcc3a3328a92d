#pragma once

#include <memory>

#include "engine/Behaviour.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "stage/characters/Character_State.h"
#include "stage/characters/IAction.h"

namespace game {

class Order;

// A server takes a waiting guest's or boat's order at its table: a one-second bar, then every
// portion the guest chooses becomes its own dish order.
class OrderReceive : public engine::Behaviour, public IAction {
 public:
  Character_State state = Character_State::order;
  engine::Ref<engine::Image> image;  // the bar's fill; its parent is the bar

  void SetPurpose(std::shared_ptr<Order> /*order*/, Character_State s) { state = s; }
  engine::Routine Execute() override;
};

}  // namespace game
