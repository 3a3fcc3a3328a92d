#pragma once

#include <memory>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include "stage/characters/Character_State.h"
#include "stage/characters/IAction.h"

namespace game {

class Order;

// A chef puts its dish on its kitchen plate and lists it for the servers.
class FoodExpedition : public engine::Behaviour, public IAction {
 public:
  void SetPurpose(std::shared_ptr<Order> /*order*/, Character_State /*s*/) {}
  engine::Routine Execute() override;
};

}  // namespace game
