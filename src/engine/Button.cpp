#include "engine/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
  if (!interactable_ || !IsActiveAndEnabled()) return;
  OnClick.Invoke();
}

}  // namespace engine
