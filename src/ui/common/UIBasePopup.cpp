/*
 * Closes a pop-up when the player taps outside the interface. MenuPopupClick reads the current
 * phase of the first touch, so it has to be called every frame; isOrtherClick and touchStartPos
 * carry the tap from one phase to the next, and OnOutsideTap hides the object.
 */
#include "ui/common/UIBasePopup.h"

#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "tutorial/TutorialManager.h"
#include "ui/common/UIButton.h"

namespace game {

void UIBasePopup::MenuPopupClick() {
  if (!UIButton::TutorialTouchEnabled() || engine::Input::TouchCount() == 0) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  const bool overUi =
      GetWorld().Extension<engine::EventSystem>().IsPointerOverGameObject(touch.fingerId);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      if (overUi) return;
      isOrtherClick = true;
      touchStartPos = touch.position;
      return;
    case engine::TouchPhase::Moved:
      // The distance is measured from the start of the touch, not from the last frame. Once a drag
      // has gone too far the tap stays cancelled, even if the finger comes back.
      if (engine::Vector2::Distance(touch.position, touchStartPos) > allowableMovement) {
        isOrtherClick = false;
      }
      return;
    case engine::TouchPhase::Ended: {
      if (overUi || !isOrtherClick) return;
      const TutorialManager* tutorial = TutorialManager::CheckInstance();
      if (tutorial != nullptr && tutorial->IsRunningTutorial()) return;
      // Cleared before hiding, so the pop-up does not keep a finished tap for its next showing.
      isOrtherClick = false;
      OnOutsideTap();
      return;
    }
    case engine::TouchPhase::Stationary:
    case engine::TouchPhase::Canceled:
      return;
  }
}

void UIBasePopup::OnOutsideTap() {
  GetGameObject().SetActive(false);
}

}  // namespace game
