#pragma once

#include <memory>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include "stage/characters/Character_State.h"
#include "stage/characters/IAction.h"

namespace game {

class Order;

// A server takes a plated dish from its kitchen plate.
class FoodPickup : public engine::Behaviour, public IAction {
 public:
  void SetPurpose(std::shared_ptr<Order> /*order*/, Character_State /*s*/) {}
  engine::Routine Execute() override;
};

}  // namespace game
