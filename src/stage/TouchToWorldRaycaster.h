#pragma once

#include "engine/Behaviour.h"
#include "engine/PointerHandlers.h"

namespace game {

// A layer over other objects that must not swallow their taps: a tap on it goes on to the
// first object under the finger that is not this one, to that object's own click handler.
class TouchToWorldRaycaster : public engine::Behaviour, public engine::PointerClickHandler {
 public:
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void PassEventToNextTarget(engine::PointerEventData& eventData);
};

}  // namespace game
