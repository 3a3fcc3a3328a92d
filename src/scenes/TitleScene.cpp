#include "data/GameSceneLoad.h"
#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "scenes/GameScenes.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/common/UIBuild.h"

namespace game {

void BuildTitleScene(engine::World& world) {
  using ui::Place;
  engine::Canvas* canvas = ui::ScreenCanvas(world, "Canvas", 0);
  engine::RectTransform* backdrop = ui::Node(canvas->GetTransform(), "backdrop");
  backdrop->GetGameObject().AddComponent<engine::Image>()->SetColor(ui::Palette::kBackdrop);
  engine::Image* sign = ui::Panel(*backdrop, "sign", Place::Top({860, 260}, 150));
  ui::Label(sign->GetTransform(), "name", "Orvessa", Place::Fill(24), 120, ui::Palette::kHeader,
            /*bold=*/true);

  // Set up while inactive: the prompt's wake step reads the label and the button it holds.
  engine::RectTransform* root = ui::Node(canvas->GetTransform(), "GameSceneLoad");
  root->GetGameObject().SetActive(false);

  // An invisible full-screen image takes the touch for the button.
  engine::RectTransform* touch = ui::Node(*root, "anyTouch");
  touch->GetGameObject().AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
  auto* button = touch->GetGameObject().AddComponent<engine::Button>();

  // A label: the button beneath takes the touch, wherever it lands.
  engine::Text* text = ui::Label(*root, "ment", "", Place{{0, 0}, {900, 80}, {0.5f, 0.2f}},
                                 ui::Palette::kTitleSize, ui::Palette::kText, /*bold=*/true);

  auto* prompt = root->GetGameObject().AddComponent<GameSceneLoad>();
  prompt->ment = text;
  prompt->anyTouch = button;
  root->GetGameObject().SetActive(true);

  BuildCommonPopupBase(world);
}

}  // namespace game
