#include "ui/stage/PopupMenuBuilder.h"

#include <string>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "stage/WorkBenchButton.h"
#include "ui/common/UIBuild.h"
#include "ui/stage/PopupMenu.h"

namespace game {
namespace {

using engine::Vector2;
using ui::Place;
namespace Palette = ui::Palette;

constexpr int kPopupOrder = 5;
constexpr Vector2 kLearnSize{440, 300};
constexpr Vector2 kLevelSize{480, 420};
constexpr float kStarSide = 50;

void RegisterStars() {
  using Kind = engine::SpriteShape::Kind;
  Palette::RegisterMark("Popup/ui_img_main_star0", {kStarSide, kStarSide}, Kind::Circle,
                        Palette::kButtonGray, "\u2606");
  for (int grade = 1; grade <= 5; ++grade) {
    Palette::RegisterMark("Popup/ui_img_main_star" + std::to_string(grade), {kStarSide, kStarSide},
                          Kind::Circle, Palette::kButtonYellow, "\u2605");
  }
}

// The station's action button: its cost label "text" beside a money mark.
WorkBenchButton* CostButton(engine::Transform& panel, WorkBenchButton::ButtonType type) {
  engine::RectTransform* face =
      ui::ButtonFace(panel, "button", "", Place::Bottom({300, 96}, 20), ui::Look::Green);
  ui::MoneyIcon(*face, Place::Left({56, 56}, 16));
  auto* button = face->GetGameObject().AddComponent<WorkBenchButton>();
  button->Type = type;
  return button;
}

engine::GameObject* PopupRoot(engine::Transform& group, const char* name, Vector2 size,
                              Vector2 centre) {
  const engine::Vector3 at = group.Position();
  engine::Canvas* canvas =
      ui::WorldCanvas(group, name, size, {centre.x - at.x, centre.y - at.y}, kPopupOrder);
  engine::GameObject& root = canvas->GetGameObject();
  // Hidden before its widgets are made, so that they wake when the station first shows it.
  root.SetActive(false);
  return &root;
}

engine::GameObject* BuildLearn(engine::Transform& group, Vector2 centre) {
  engine::GameObject* root = PopupRoot(group, "Learn", kLearnSize, centre);
  engine::Transform& panel =
      ui::Panel(root->GetTransform(), "panel", Place::Fill())->GetTransform();
  // The first label is the pop-up's title.
  ui::Header(panel, "", 90);
  ui::Label(panel, "ment", "", Place::Centre({400, 60}, {0, 20}), Palette::kSmallSize);
  CostButton(panel, WorkBenchButton::ButtonType::Create);
  auto* popup = root->AddComponent<PopupMenu>();
  popup->popupState = PopupMenu::popupMenu::Recipe;
  return root;
}

engine::GameObject* BuildLevel(engine::Transform& group, Vector2 centre) {
  RegisterStars();
  engine::GameObject* root = PopupRoot(group, "MenuInfo", kLevelSize, centre);
  engine::Transform& panel =
      ui::Panel(root->GetTransform(), "panel", Place::Fill())->GetTransform();
  engine::Text* level =
      ui::Label(panel, "textLevel", "", Place{{24, -20}, {140, 50}, {0, 1}, {0, 1}},
                Palette::kSmallSize, Palette::kText, true);
  level->SetAlignment(engine::Text::Alignment::Left);
  engine::Text* name = ui::Label(panel, "textName", "", Place::Top({300, 56}, 16),
                                 Palette::kBodySize, Palette::kText, true);
  engine::Image* gem = ui::GemIcon(panel, Place::TopRight({48, 48}, {-40, -40}));

  engine::RectTransform* stars = ui::Node(panel, "stars", Place::Centre({275, kStarSide}));
  for (int i = 0; i < PopupMenu::kStarSlots; ++i) {
    const float x = (static_cast<float>(i) - 2) * 2 * PopupMenu::kStarStep;
    ui::Icon(*stars, "star" + std::to_string(i), "Popup/ui_img_main_star0",
             Place::Centre({kStarSide, kStarSide}, {x, 0}));
  }
  engine::Image* gauge = ui::Gauge(panel, "slideImg", Place::Centre({360, 24}, {0, 20}), 0);

  ui::MoneyIcon(panel, Place::Centre({40, 40}, {-160, -50}));
  engine::Text* price =
      ui::Label(panel, "textPrice", "", Place::Centre({150, 50}, {-70, -50}), Palette::kSmallSize);
  engine::Text* time =
      ui::Label(panel, "textTime", "", Place::Centre({150, 50}, {110, -50}), Palette::kSmallSize);
  WorkBenchButton* button = CostButton(panel, WorkBenchButton::ButtonType::Upgrade);

  engine::Image* note = ui::Panel(panel, "multiImg", Place::Top({320, 60}, -70));
  ui::Label(note->GetTransform(), "text", "", Place::Fill(6), Palette::kSmallSize, Palette::kText,
            true);
  note->GetGameObject().SetActive(false);

  auto* popup = root->AddComponent<PopupMenu>();
  popup->popupState = PopupMenu::popupMenu::Upgrade;
  popup->button = button;
  popup->textLevel = level;
  popup->textName = name;
  popup->textPrice = price;
  popup->textTime = time;
  popup->slideImg = gauge;
  popup->stars = &stars->GetGameObject();
  popup->rewardGem = gem;
  popup->multiImg = &note->GetGameObject();
  return root;
}

}  // namespace

StationPopups BuildStationPopups(engine::Transform& group, Vector2 centre) {
  return {BuildLearn(group, centre), BuildLevel(group, centre)};
}

}  // namespace game
