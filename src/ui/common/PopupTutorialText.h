#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/common/UIBase.h"

namespace engine {
class Animator;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class PopupButton;

// The tutorial's speech bubble: a guide character and a bubble showing a sequence of
// localised lines, one more each tap anywhere on the screen. A step script starts it with
// SetString and goes on once IsEndString turns true: half a second after the last line
// showed.
class PopupTutorialText : public UIBase {
 public:
  static constexpr double kEndPause = 0.5;

  std::vector<std::string> storyText;
  // The full-screen button whose tap shows the next line.
  engine::Ref<PopupButton> touchPanel;
  // The guide, with the flags "Idle" and "Action".
  engine::Ref<engine::Animator> characterAnimator;
  // The bubble; mirrored for the left side.
  engine::Ref<engine::GameObject> popup;
  engine::Ref<engine::Text> text;
  bool IsEndString = false;
  int _count = 0;

  void SetString(bool isRight, std::vector<std::string> tutorialText);
  void NextStoryText();
  engine::Routine StartTutorial();

 private:
  bool OnLastLine() const { return _count >= static_cast<int>(storyText.size()) - 1; }
};

// The bubble's node tree under `parent` (a canvas above the HUD); the bubble and the touch
// panel start hidden.
PopupTutorialText* BuildPopupTutorialText(engine::Transform& parent);

}  // namespace game
