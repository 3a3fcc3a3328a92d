#include "data/SceneLoad.h"

#include "engine/Log.h"

namespace game {

void SceneLoad::LoadPlayScene(bool start) {
  _isStartLoad = start;
  engine::Log::Info("Play scene requested ({})", start ? "new stage" : "resume");
}

void SceneLoad::ReloadScene(bool loadPopup) {
  _isStartLoad = false;
  _isLoadPopup = loadPopup;
  engine::Log::Info("Stage reload requested{}", loadPopup ? " with load notice" : "");
}

}  // namespace game
