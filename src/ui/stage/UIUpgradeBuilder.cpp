#include "ui/stage/UIUpgradeBuilder.h"

#include "data/LanguageData.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "stage/StageTemplates.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/stage/UIUpgrade.h"
#include "ui/stage/UIUpgradeDP.h"

namespace game {
namespace {

using engine::Vector2;
using ui::Look;
using ui::Place;
namespace Palette = ui::Palette;

constexpr Vector2 kPanelSize{960, 1500};
constexpr Vector2 kRowSize{900, 170};

void RegisterIcons() {
  using Kind = engine::SpriteShape::Kind;
  const Vector2 size{110, 110};
  Palette::RegisterMark("UI/Upgrade/ui_icon_upgrade_chef", size, Kind::Circle, Palette::kHeader,
                        "\u2668");
  Palette::RegisterMark("UI/Upgrade/ui_icon_upgrade_parttimejob", size, Kind::Circle,
                        Palette::kButtonBlue, "\u263A");
  Palette::RegisterMark("UI/Upgrade/ui_icon_upgrade_guest", size, Kind::Circle,
                        Palette::kButtonGreen, "\u263B");
  Palette::RegisterMark("UI/Upgrade/ui_icon_upgrade_table", size, Kind::RoundedRect,
                        Palette::kButtonYellow, "\u25A6");
  Palette::RegisterMark("UI/Upgrade/ui_icon_upgrade_speed", size, Kind::Circle, Palette::kButtonRed,
                        "\u00BB");
  Palette::RegisterMark("UI/Upgrade/ui_icon_upgrade_all", size, Kind::Circle, Palette::kMoney, "$");
  Palette::RegisterMark("UI/Upgrade/time", {48, 48}, Kind::Circle, Palette::kButtonBlue, "\u23F1");
  Palette::RegisterMark("UI/money", {48, 48}, Kind::Circle, Palette::kMoney, "$");
  Palette::RegisterMark("UI/Upgrade/up", {40, 40}, Kind::Circle, Palette::kButtonGreen, "\u25B2");
}

// What a row and the gem panel share: the icon with its two small marks, the name and what
// the upgrade does, and the buy button with its currency mark.
UIUpgradeDP* FillRow(engine::Transform& row, bool gems) {
  auto* dp = row.GetGameObject().AddComponent<UIUpgradeDP>();
  engine::Image* icon = ui::Icon(row, "icon", "", Place::Left({120, 120}, 24));
  icon->GetGameObject().SetActive(true);
  engine::Image* add = ui::Icon(icon->GetTransform(), "addImage", "UI/money",
                                Place{{0, 0}, {48, 48}, {1, 0}, {1, 0}});
  engine::Image* up = ui::Icon(icon->GetTransform(), "upImage", "UI/Upgrade/up",
                               Place{{0, 0}, {40, 40}, {1, 1}, {1, 1}});
  engine::Text* title = ui::Label(row, "title", "", Place{{170, -24}, {430, 56}, {0, 1}, {0, 1}},
                                  Palette::kBodySize, Palette::kText, true);
  title->SetAlignment(engine::Text::Alignment::Left);
  engine::Text* text =
      ui::Label(row, "text", "", Place{{170, 24}, {430, 56}, {0, 0}, {0, 0}}, Palette::kSmallSize);
  text->SetAlignment(engine::Text::Alignment::Left);
  UIMenuButton* buy =
      ui::PriceButton(row, "button", Place{{-20, 0}, {260, 100}, {1, 0.5f}, {1, 0.5f}}, gems,
                      gems ? Look::Blue : Look::Green);
  dp->title = title;
  dp->text = text;
  dp->button = buy;
  dp->icon = &icon->GetGameObject();
  dp->addImage = &add->GetGameObject();
  dp->upImage = &up->GetGameObject();
  return dp;
}

engine::GameObject* BuildCell(engine::World& /*world*/, engine::Transform* parent) {
  if (parent == nullptr) return nullptr;
  engine::RectTransform* row = ui::Row(*parent, "ui_upgrade_pre", kRowSize);
  engine::Image* back = ui::Inset(*row, "back", Place::Fill());
  back->SetRaycastTarget(false);
  FillRow(*row, false);
  return &row->GetGameObject();
}

}  // namespace

UIUpgrade* BuildUIUpgrade(engine::Transform& screens) {
  RegisterIcons();
  engine::Assets::RegisterTemplate<StageTemplates::Builder>(UIUpgrade::kCellTemplate, BuildCell);
  const ui::ScreenFrame frame =
      ui::FullScreen(screens, "UIUpgrade", kPanelSize, LanguageData::LoadStr("upgrade"), "pn");
  engine::RectTransform* root = frame.root;
  engine::Image* panel = frame.panel;
  engine::Transform& at = panel->GetTransform();
  engine::Text* title = frame.title;

  engine::Text* dollar =
      ui::CounterBox(at, "dollarPanel", "dollar", Place::Top({400, 80}, 140, -220), false);
  engine::Text* dia = ui::CounterBox(at, "diaPanel", "dia", Place::Top({400, 80}, 140, 220), true);

  engine::Image* fast = ui::Panel(at, "fastPanel", Place::Top(kRowSize, 240));
  UIUpgradeDP* quick = FillRow(fast->GetTransform(), true);
  quick->fast =
      ui::Label(fast->GetTransform(), "fast", "", Place{{-20, 55}, {260, 40}, {1, 0.5f}, {1, 0.5f}},
                Palette::kSmallSize, Palette::kButtonRed, true);
  fast->GetGameObject().SetActive(false);

  ui::List list = ui::ListView(at, "list", Place::Top({kRowSize.x, 1060}, 420));
  (void)list;
  engine::RectTransform* done = ui::Node(at, "doneImg", Place::Centre({600, 400}, {0, -80}));
  ui::Icon(*done, "picture", "UI/Upgrade/ui_icon_upgrade_all", Place::Top({200, 200}, 0));
  ui::Label(*done, "text", "", Place::Bottom({600, 100}, 20), Palette::kTitleSize, Palette::kText,
            true);
  done->GetGameObject().SetActive(false);

  UIMenuButton* close = ui::CloseButton(at);
  // Hidden before the screen is made: it builds its rows when first shown, once the stage's
  // upgrade list exists.
  root->GetGameObject().SetActive(false);
  auto* screen = root->GetGameObject().AddComponent<UIUpgrade>();
  screen->closeButton = close;
  screen->pn = &panel->GetGameObject();
  screen->doneImg = &done->GetGameObject();
  screen->title = title;
  screen->fastPanel = &fast->GetGameObject();
  screen->dollar = dollar;
  screen->dia = dia;
  return screen;
}

}  // namespace game
