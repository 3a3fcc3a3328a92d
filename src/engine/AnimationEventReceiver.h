#pragma once

#include "engine/AnimatorController.h"

namespace engine {

// Implemented by behaviours that take animation events: the animator hands every event to
// each live receiver on its own object, which runs the method the event names and says
// whether it knew it.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace engine
