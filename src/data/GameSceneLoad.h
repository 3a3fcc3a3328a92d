#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace game {

class SceneLoad;

// The title scene's touch prompt: hidden until the stage behind the title is ready and the
// connection manager's start-up check is complete; a touch anywhere then enters the stage.
//
// Until the UI toolkit lands, the label keeps its text here and the full-screen button is
// an object whose tap is TouchAnywhere.
class GameSceneLoad : public engine::Behaviour {
 public:
  // The prompt label and the full-screen touch button, set by the scene.
  engine::Ref<engine::GameObject> ment;
  engine::Ref<engine::GameObject> anyTouch;
  std::string mentText;

  // The full-screen button's tap; a hidden button takes none.
  void TouchAnywhere();
  bool IsPromptShown() const;

 protected:
  void Awake() override;

 private:
  engine::Routine TitleRoutine();
  void ShowPrompt(bool show);

  SceneLoad* sceneMgr = nullptr;
};

}  // namespace game
