#pragma once

#include "core/Singleton.h"

namespace game {

// The scene flow: moves the game from the title into a stage scene and reloads the
// current stage. It lives for the whole run.
//
// Until the scene flow lands, a request only records how the stage is to be entered;
// no scene is loaded.
class SceneLoad : public Singleton<SceneLoad> {
 public:
  // Enters the current stage from the title; `start`: as a new stage rather than resumed.
  void LoadPlayScene(bool start);
  // Reloads the current stage through the loading scene; `loadPopup`: with its load notice.
  void ReloadScene(bool loadPopup);

  bool GetLoadPopup() const { return _isLoadPopup; }

  // The requested stage is entered as a new stage rather than resumed.
  bool _isStartLoad = true;
  // The reloaded stage shows its load notice on arrival.
  bool _isLoadPopup = false;
};

}  // namespace game
