#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace game {

// One seat of a dining table, as the guests and servers find it.
struct Chair {
  // The seat itself; a guest walks here.
  engine::Ref<engine::Transform> CPosition;
  // The guest holding the chair; empty while the chair is free.
  engine::Ref<engine::GameObject> customer;
  // Where a server stands to take the order and hand dishes over.
  engine::Ref<engine::Transform> OPosition;
  // Where the guest's tip shows.
  engine::Ref<engine::Transform> TPosition;
  // What the seated guest turns towards; empty when the guest does not turn.
  engine::Ref<engine::Transform> FPosition;
  // The table surface's sorting order, which the tip draws above.
  int TipOrder = 0;
};

}  // namespace game
