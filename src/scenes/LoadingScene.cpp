#include "data/StageSceneLoad.h"
#include "scenes/GameScenes.h"

namespace game {

void BuildLoadingScene(engine::World& world) {
  world.CreateGameObject("StageSceneLoad")->AddComponent<StageSceneLoad>();
}

}  // namespace game
