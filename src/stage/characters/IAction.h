#pragma once

#include "engine/Routine.h"

namespace game {

// A queued figure action. Each kind is a component on the figure's own object, and the
// figure's queue starts the routine on that component, so stopping the component's
// routines stops the action.
class IAction {
 public:
  virtual ~IAction() = default;
  virtual engine::Routine Execute() = 0;
};

}  // namespace game
