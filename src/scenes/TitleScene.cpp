#include "data/GameSceneLoad.h"
#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "scenes/GameScenes.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/common/UIBuild.h"

namespace game {
namespace {

engine::Image* Block(engine::Transform& parent, const char* name, const ui::Place& place,
                     engine::Color color) {
  auto* image = ui::Node(parent, name, place)->GetGameObject().AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetRaycastTarget(false);
  return image;
}

// A little restaurant front under the name: striped awning, windows and a door.
void Storefront(engine::Transform& parent) {
  using ui::Place;
  engine::Image* front = ui::Panel(parent, "storefront", Place::Centre({700, 520}, {0, -20}));
  front->SetRaycastTarget(false);
  engine::Transform& f = front->GetTransform();
  constexpr int kStripes = 8;
  constexpr float kStripe = 740.0f / kStripes;
  for (int i = 0; i < kStripes; ++i) {
    const float x = -370 + kStripe * (static_cast<float>(i) + 0.5f);
    Block(f, "awning", Place::Top({kStripe, 110}, -50, x),
          i % 2 == 0 ? ui::Palette::kButtonRed : engine::Color{1, 0.97f, 0.92f, 1});
  }
  const engine::Color glass{0.62f, 0.82f, 0.95f, 1};
  Block(f, "window", Place::Centre({170, 150}, {-210, -10}), glass);
  Block(f, "window", Place::Centre({170, 150}, {210, -10}), glass);
  Block(f, "door", Place::Bottom({160, 250}, 4), {0.55f, 0.34f, 0.2f, 1});
}

}  // namespace

void BuildTitleScene(engine::World& world) {
  using ui::Place;
  engine::Canvas* canvas = ui::ScreenCanvas(world, "Canvas", 0);
  engine::RectTransform* backdrop = ui::Node(canvas->GetTransform(), "backdrop");
  backdrop->GetGameObject().AddComponent<engine::Image>()->SetColor(ui::Palette::kBackdrop);
  engine::Image* sign = ui::Panel(*backdrop, "sign", Place::Top({860, 260}, 150));
  ui::Label(sign->GetTransform(), "name", "Orvessa", Place::Fill(24), 120, ui::Palette::kHeader,
            /*bold=*/true);
  Storefront(*backdrop);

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
