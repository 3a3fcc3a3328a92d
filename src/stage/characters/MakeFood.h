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

// A chef or a server cooks one dish at its workbench, at the figure's make speed, with a chance to
// be done at once and a chance of a perfect dish.
class MakeFood : public engine::Behaviour, public IAction {
 public:
  Character_State state = Character_State::cook;
  engine::Ref<engine::Image> image;  // the bar's fill; its parent is the bar

  void SetPurpose(std::shared_ptr<Order> order, Character_State s) {
    claimed_ = std::move(order);
    state = s;
  }

 private:
  engine::Routine Make_Food();
  // The order this action was queued for: when the figure has no enabled role to cook it,
  // its bench claim is given back.
  std::shared_ptr<Order> claimed_;
  engine::Routine Execute() override;
};

}  // namespace game
