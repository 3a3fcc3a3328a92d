#pragma once

#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Sprite.h"

namespace game {

class DataManager;

// The loading scene's content: the icon of the stage being entered and the loading line.
//
// Until the UI toolkit lands, the icon's picture and the line's text are kept here.
class StageSceneLoad : public engine::Behaviour {
 public:
  // "Map/stage_icon_{location}_{stage}".
  static std::string StageIconPath(int location, int stage);

  std::shared_ptr<const engine::Sprite> stageIcon;
  std::string mentText;

 protected:
  void Awake() override;

 private:
  DataManager* dataMgr = nullptr;
};

}  // namespace game
