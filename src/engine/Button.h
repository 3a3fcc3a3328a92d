#pragma once

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/PointerHandlers.h"

namespace engine {

// The standard button: a tap on its object (or a child that does not take the tap itself)
// runs its click listeners while it is interactable, enabled and active.
class Button : public Behaviour, public PointerClickHandler {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }

  Event<> OnClick;

  void OnPointerClick(PointerEventData& eventData) override;

 private:
  bool interactable_ = true;
};

}  // namespace engine
