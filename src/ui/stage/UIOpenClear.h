#pragma once

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/common/UIScrollView.h"

namespace engine {
class Animator;
class Image;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine

namespace game {

class UIMenuButton;

// The full-screen card that starts and ends a stage. A stage entered as new shows the
// opening card, its dishes appearing one by one, and stays closed until its open button; the
// stage clear shows the clearing card, which moves the player on to the next stage and
// offers the button that loads it.
class UIOpenClear : public UIScrollView {
 public:
  // How long the dish strip takes to fill for a menu of n dishes.
  static float StripSeconds(int dishes);
  static constexpr float kFadeSeconds = 1.0f;
  static constexpr float kDishSize = 100.0f;

  engine::Ref<engine::Text> stageMent;
  engine::Ref<engine::Text> stageName;
  engine::Ref<UIMenuButton> button;
  engine::Ref<engine::Image> card;
  engine::Ref<engine::Image> stageImg;
  engine::Ref<engine::Animator> openPop;
  engine::Ref<engine::ScrollRect> scroll;
  bool isOpen = false;

  // Shows the opening card on a stage entered as new; hides the card otherwise.
  void OpenStage();
  // Shows the clearing card and moves the saved position to the next stage.
  void ClearStage();

 protected:
  void Start() override;

 private:
  engine::Routine UIAfterAnimation();
  void FillCard(const char* mentKey);
  engine::RoutineHandle reveal_;
};

// The card's node tree under a screen canvas, hidden until a stage opens or clears.
UIOpenClear* BuildUIOpenClear(engine::Transform& parent);

}  // namespace game
