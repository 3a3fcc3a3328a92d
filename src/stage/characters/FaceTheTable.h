#pragma once

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "stage/characters/Character_State.h"
#include "stage/characters/FaceDirection.h"
#include "stage/characters/IAction.h"

namespace game {

// A seated guest turns toward its table.
class FaceTheTable : public engine::Behaviour, public IAction {
 public:
  engine::Ref<engine::Transform> targetTable;

  void SetPurpose(engine::Transform* anchor, Character_State /*s*/) { targetTable = anchor; }
  engine::Routine Execute() override;

  // Which way a figure at `from` faces to look at `to`; 0 when it stands on the point.
  static FaceDirection DirectionFor(engine::Vector3 from, engine::Vector3 to);
};

}  // namespace game
