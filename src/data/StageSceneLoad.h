#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"

namespace game {

class DataManager;

// The loading scene's content: the icon of the stage being entered and the loading line.
class StageSceneLoad : public engine::Behaviour {
 public:
  // "Map/stage_icon_{location}_{stage}".
  static std::string StageIconPath(int location, int stage);

  // Set by the scene.
  engine::Ref<engine::Image> stageIcon;
  engine::Ref<engine::Text> ment;

 protected:
  void Awake() override;

 private:
  DataManager* dataMgr = nullptr;
};

}  // namespace game
