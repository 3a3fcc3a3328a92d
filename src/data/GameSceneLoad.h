#pragma once

#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"

namespace game {

class SceneLoad;

// The title scene's touch prompt: hidden until the stage behind the title is ready and the
// connection manager's start-up check is complete; a touch anywhere then enters the stage.
class GameSceneLoad : public engine::Behaviour {
 public:
  // The prompt label and the full-screen touch button, set by the scene.
  engine::Ref<engine::Text> ment;
  engine::Ref<engine::Button> anyTouch;

  bool IsPromptShown() const;

 protected:
  void Awake() override;

 private:
  engine::Routine TitleRoutine();
  void ShowPrompt(bool show);

  SceneLoad* sceneMgr = nullptr;
};

}  // namespace game
