#pragma once

#include <string>
#include <vector>

#include "data/Stage_Data.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/common/UIScrollView.h"

namespace engine {
class Animator;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class UIMenuButton;
class UIStageDP;

// The stage map of the current location: one card a stage, in table order. The current
// stage's card clears the stage once its goal is reached. A tap on one of its stage buttons
// closes it. The map also opens the location pass, shows a badge while pass rewards wait,
// and offers a short self-closing alert.
class UIStage : public UIScrollView {
 public:
  static constexpr float kCardGap = 140;
  // The content's offset per card when the map brings the current stage into view.
  static constexpr float kFocusStep = 350;

  UIStage() {
    scrollDirection = ScrollDirection::TopToBottom;
    direction = MoveDirection::Bottom;
  }

  engine::Ref<engine::Text> title;
  engine::Ref<engine::RectTransform> content;
  engine::Ref<UIMenuButton> closeButton;
  engine::Ref<UIMenuButton> passButton;
  // The location pass screen; the pass button shows it.
  engine::Ref<engine::GameObject> locationPass;
  engine::Ref<engine::GameObject> guideFinger;
  engine::Ref<engine::GameObject> alertPopup;
  engine::Ref<engine::GameObject> alertText;
  std::vector<engine::Ref<UIStageDP>> listStageDP;
  std::vector<Stage_Data> listStageData;
  Local_Area localArea;
  int focusIdx = 0;

  void SetDP();
  void ResetDP();
  void UpdatePassButton();
  // A short alert that closes itself; ignored while one shows.
  void OpenPopup(const std::string& text);
  bool AlertShowing() const { return alert_.IsRunning(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::Routine ClosePopup();
  engine::RoutineHandle alert_;
  bool built_ = false;
};

// The map's node tree under a screen canvas, hidden until shown.
UIStage* BuildUIStage(engine::Transform& parent);

}  // namespace game
