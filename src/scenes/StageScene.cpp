#include <fmt/format.h>

#include "scenes/GameScenes.h"
#include "stage/StageManager.h"
#include "ui/CommonPopupBase.h"

namespace game {

// The floor, its staff and its screens join this as the stage's own parts land.
void BuildStageScene(engine::World& world, int location, int stage) {
  world.CreateGameObject(fmt::format("Stage_{}_{}", location, stage));
  world.CreateGameObject("StageManager")->AddComponent<StageManager>();

  engine::GameObject* box = world.CreateGameObject("CommonPopupBase");
  box->SetActive(false);
  box->AddComponent<CommonPopupBase>();
}

}  // namespace game
