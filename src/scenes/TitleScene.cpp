#include "data/GameSceneLoad.h"
#include "scenes/GameScenes.h"
#include "ui/CommonPopupBase.h"

namespace game {

void BuildTitleScene(engine::World& world) {
  // Set up while inactive: the prompt's wake step hides the label and the button it holds.
  engine::GameObject* go = world.CreateGameObject("GameSceneLoad");
  go->SetActive(false);
  auto* prompt = go->AddComponent<GameSceneLoad>();
  prompt->ment = world.CreateGameObject("ment", &go->GetTransform());
  prompt->anyTouch = world.CreateGameObject("anyTouch", &go->GetTransform());
  go->SetActive(true);

  engine::GameObject* box = world.CreateGameObject("CommonPopupBase");
  box->SetActive(false);
  box->AddComponent<CommonPopupBase>();
}

}  // namespace game
