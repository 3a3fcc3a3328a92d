#include "ui/package/UIGachaBag.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Image.h"

namespace game {

void UIGachaBag::OnEnable() {
  SetShown(true);
}

bool UIGachaBag::OnAnimationEvent(const engine::AnimationEvent& event) {
  if (event.function != kOpened) return false;
  SetShown(false);
  return true;
}

void UIGachaBag::SetShown(bool shown) {
  // The picture only: the object stays shown, so its animator goes on counting.
  if (auto* image = GetComponent<engine::Image>()) image->SetColor({1, 1, 1, shown ? 1.0f : 0.0f});
}

}  // namespace game
