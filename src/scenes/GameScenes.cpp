#include "scenes/GameScenes.h"

#include <string>

#include "data/SceneLoad.h"
#include "data/Stage_Data.h"
#include "data/XmlTables.h"
#include "engine/Log.h"

namespace game {

void RegisterGameScenes(engine::World& world) {
  world.RegisterScene(std::string(kFirstScene), BuildFirstScene);
  world.RegisterScene(std::string(SceneLoad::kTitleScene), BuildTitleScene);
  world.RegisterScene(std::string(SceneLoad::kLoadingScene), BuildLoadingScene);
  // The table loader is not awake yet; the stage table is read here on its own.
  XmlTables tables;
  auto stages =
      XmlTables::ParseDictionaryToList<Stage_Data>(tables.GetListFromTextAsset(XmlTables::kStage));
  for (const Stage_Data& row : stages) {
    const int location = row.local_num;
    const int stage = row.stage_num;
    world.RegisterScene(SceneLoad::StageSceneName(row), [location, stage](engine::World& w) {
      BuildStageScene(w, location, stage);
    });
  }
  engine::Log::Info("{} stage scenes registered", stages.size());
}

}  // namespace game
