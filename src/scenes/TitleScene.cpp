#include "data/GameSceneLoad.h"
#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneParts.h"
#include "ui/CommonPopupBase.h"

namespace game {

void BuildTitleScene(engine::World& world) {
  engine::Canvas* canvas = MakeCanvas(world, "Canvas", 0);

  // Set up while inactive: the prompt's wake step reads the label and the button it holds.
  engine::RectTransform* root = MakeRect(world, "GameSceneLoad", canvas, /*stretch=*/true);
  root->GetGameObject().SetActive(false);

  // An invisible full-screen image takes the touch for the button.
  engine::RectTransform* touch = MakeRect(world, "anyTouch", root, /*stretch=*/true);
  touch->GetGameObject().AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
  auto* button = touch->GetGameObject().AddComponent<engine::Button>();

  engine::RectTransform* label = MakeRect(world, "ment", root);
  label->SetAnchors({0.5f, 0.2f}, {0.5f, 0.2f});
  label->SetSizeDelta({900, 80});
  auto* text = label->GetGameObject().AddComponent<engine::Text>();
  // The button beneath takes the touch, wherever it lands.
  text->SetRaycastTarget(false);

  auto* prompt = root->GetGameObject().AddComponent<GameSceneLoad>();
  prompt->ment = text;
  prompt->anyTouch = button;
  root->GetGameObject().SetActive(true);

  engine::GameObject* box = world.CreateGameObject("CommonPopupBase");
  box->SetActive(false);
  box->AddComponent<CommonPopupBase>();
}

}  // namespace game
