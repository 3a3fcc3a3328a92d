/*
 * Builds the boost shop's objects in code and hands them to a UIEfficient component through its
 * Refs. BuildUIEfficient registers the pictures and the cell template, lays out the frame,
 * counters and item list, hides the screen, and only then adds the component and lets the balloon
 * helpers fill in their parts. Item cells are not made here: BuildCell runs when
 * UIEfficient::SetDP instantiates the template by name. Actions for the start, info and check
 * buttons are set by UIEfficient, so the builder gives them only a place and a label.
 */
#include "ui/shop/UIEfficientBuilder.h"

#include <memory>
#include <string>

#include "data/LanguageData.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "stage/StageTemplates.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/common/UIScrollView.h"
#include "ui/shop/UIEfficient.h"
#include "ui/shop/UIEfficientDP.h"

namespace game {
namespace {

using engine::Vector2;
using ui::Look;
using ui::Place;
namespace Palette = ui::Palette;
using Kind = engine::SpriteShape::Kind;

// The height without the balloon section; UIEfficient::SetBalloon enlarges the panel to 1320 when
// it shows the balloon.
constexpr Vector2 kPanelSize{997, 1000};
constexpr Vector2 kRowSize{900, 180};
// Fits under the list in the enlarged panel. The list ends at 300 + 620 = 920 from the top, and
// the section begins at 1320 - 40 - 340 = 940, which leaves 20 between them. A change to any of
// these sizes has to keep that sum.
constexpr float kBalloonHeight = 340;

// The item pictures come with the HUD, which shows them in its list of running boosts.
void RegisterPictures() {
  Palette::RegisterAssets();
  // The two names must stay the same as those UIEfficient::SetBalloon passes when it switches
  // between the normal and the special picture.
  Palette::RegisterMark("UI/Efficient/normal", {150, 150}, Kind::Circle, Palette::kButtonRed,
                        "\u25CF");
  Palette::RegisterMark("UI/Efficient/special", {180, 180}, Kind::Circle, Palette::kButtonYellow,
                        "\u2605");
}

// The label starts empty; its text is written when the shop or the cell is drawn.
engine::Text* LeftLabel(engine::Transform& parent, std::string name, const Place& place,
                        float size = Palette::kBodySize, bool bold = false) {
  engine::Text* label = ui::Label(parent, std::move(name), "", place, size, Palette::kText, bold);
  label->SetAlignment(engine::Text::Alignment::Left);
  return label;
}

engine::GameObject* BuildCell(engine::World& /*world*/, engine::Transform* parent) {
  // Returning null makes the shop treat the cell as missing, log an error and stop filling its
  // list.
  if (parent == nullptr) return nullptr;
  engine::RectTransform* row = ui::Row(*parent, "ui_efficient_pre", kRowSize);
  ui::Inset(*row, "back", Place::Fill())->SetRaycastTarget(false);
  // No picture is named yet, since one template serves all items; UIEfficientDP::SetDP sets it
  // from the item's row.
  engine::Image* icon = ui::Icon(*row, "icon", "", Place::Left({120, 120}, 24));
  icon->GetGameObject().SetActive(true);
  engine::Text* title = LeftLabel(*row, "title", Place{{170, -20}, {440, 56}, {0, 1}, {0, 1}},
                                  Palette::kBodySize, true);
  engine::Text* text =
      LeftLabel(*row, "text", Place{{170, 16}, {440, 90}, {0, 0}, {0, 0}}, Palette::kSmallSize);
  // The button's first image is its price mark (gems, or the item itself for a free use),
  // its first label the price or the uses left.
  UIMenuButton* button =
      ui::PriceButton(*row, "button", Place{{-20, 0}, {250, 110}, {1, 0.5f}, {1, 0.5f}}, true);
  auto* cost = button->GetComponentInChildren<engine::Text>(true);
  // The shop looks for this component on the returned object, so it has to sit on the row itself
  // and not on a child. Of the Refs below, the button is the one the cell cannot do without: SetDP
  // returns before drawing when it is unset, but merely skips an unset label or icon.
  auto* dp = row->GetGameObject().AddComponent<UIEfficientDP>();
  dp->title = title;
  dp->text = text;
  dp->cost = cost;
  dp->button = button;
  dp->icon = icon;
  return &row->GetGameObject();
}

// The balloon section along the panel's bottom: the balloon with its special look and gauge,
// the countdown, the explanation lines, and the info and start buttons.
engine::RectTransform* BuildBalloon(engine::Transform& panel, UIEfficient& shop) {
  engine::Image* box = ui::Inset(panel, "balloon", Place::Bottom({900, kBalloonHeight}, 40));
  engine::Transform& at = box->GetTransform();
  ui::Label(at, "name", LanguageData::LoadStr("eff_item_4"), Place::Top({600, 50}, 12, -100),
            Palette::kBodySize, Palette::kText, true);
  engine::RectTransform* holder = ui::Node(at, "specialBalloon", Place::Left({180, 180}, 30, 10));
  engine::Image* look = ui::Icon(*holder, "balloonImg", "UI/Efficient/normal", Place::Fill());
  // A second, fully transparent image on the holder, beside the visible picture in its child. The
  // shop keeps it as specialBalloon and finds the Animator through its object, so both must be on
  // the holder.
  auto* glow = holder->GetGameObject().AddComponent<engine::Image>();
  glow->SetRaycastTarget(false);
  glow->SetColor({1, 1, 1, 0});
  auto* animator = holder->GetGameObject().AddComponent<engine::Animator>();
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->name = "SpecialBalloon_Controller";
  controller->states = {{"Shine", 1.0f, true}};
  animator->SetController(controller);
  // Off until SetBalloon finds the gauge full.
  animator->SetEnabled(false);
  shop.specialCount = ui::Gauge(at, "specialCount", Place{{30, 24}, {180, 26}, {0, 0}, {0, 0}}, 0);

  engine::RectTransform* info =
      ui::Node(at, "subInfo", Place{{230, -70}, {540, 150}, {0, 1}, {0, 1}});
  // The lines sit at 0, -46 and -92, each 44 high, so they are 2 apart and end at 136 of the
  // block's 150. Their order matters: LoadStringData numbers the texts in the order it finds them.
  for (int k = 0; k < 3; ++k) {
    LeftLabel(*info, "line_" + std::to_string(k + 1),
              Place{{0, -46.0f * static_cast<float>(k)}, {540, 44}, {0, 1}, {0, 1}},
              Palette::kSmallSize - 4);
  }
  shop.remainTimeText = LeftLabel(at, "remainTimeText", Place{{230, 70}, {200, 44}, {0, 0}, {0, 0}},
                                  Palette::kSmallSize);
  shop.remainTime = LeftLabel(at, "remainTime", Place{{430, 70}, {180, 44}, {0, 0}, {0, 0}},
                              Palette::kSmallSize, true);
  shop.coolTime =
      LeftLabel(at, "coolTime", Place{{230, 20}, {420, 44}, {0, 0}, {0, 0}}, Palette::kSmallSize);
  shop.buttonInfo =
      ui::Button(at, "buttonInfo", "i", Place{{-30, -20}, {70, 70}, {1, 1}, {1, 1}}, Look::Blue);
  // The label is provisional: LoadStringData writes "free" or "use" on each showing.
  shop.buttonBalloon = ui::Button(at, "buttonBalloon", LanguageData::LoadStr("use"),
                                  Place{{-30, 40}, {220, 100}, {1, 0}, {1, 0}}, Look::Green);
  // The names cross over here: balloonImg is the visible picture that gets swapped, while
  // specialBalloon is the transparent image that leads to the animator.
  shop.balloonImg = look;
  shop.specialBalloon = glow;
  shop.subInfo = &info->GetGameObject();
  return static_cast<engine::RectTransform*>(&box->GetTransform());
}

// The balloon's explanation over the whole screen, hidden until its info button is tapped.
void BuildBalloonInfo(engine::Transform& root, UIEfficient& shop) {
  engine::Image* backdrop = ui::Dim(root);
  backdrop->GetGameObject().SetName("InfoBg");
  // Backdrop and box are hidden separately because they are siblings; OpenBalloonInfo and
  // CloseBalloonInfo switch both.
  backdrop->GetGameObject().SetActive(false);
  engine::Image* box = ui::Panel(root, "balloonInfo", Place::Centre({800, 560}));
  engine::Transform& at = box->GetTransform();
  // This label has to come first in the box and the explanation second, since OpenBalloonInfo
  // writes them by position. A label added ahead of them would receive the heading.
  shop.infoTitle = ui::Label(at, "infoTitle", "", Place::Top({700, 70}, 40), Palette::kTitleSize,
                             Palette::kText, true);
  shop.infoSubText = ui::Label(at, "infoSubText", "", Place::Centre({700, 200}, {0, 20}));
  // UIEfficient::Init finds this button by type, not by name, and gives it the closing action. A
  // second menu button placed before it would be taken instead.
  ui::Button(at, "buttonCheck", LanguageData::LoadStr("check"), Place::Bottom({300, 100}, 40));
  box->GetGameObject().SetActive(false);
  shop.InfoBg = &backdrop->GetGameObject();
  shop.balloonInfo = &box->GetGameObject();
}

}  // namespace

UIEfficient* BuildUIEfficient(engine::Transform& screens) {
  RegisterPictures();
  // Registered before the shop can be shown, because its first SetDP already instantiates cells by
  // this name.
  engine::Assets::RegisterTemplate<StageTemplates::Builder>(UIEfficient::kCellTemplate, BuildCell);
  const ui::ScreenFrame frame =
      ui::FullScreen(screens, "UIEfficient", kPanelSize, LanguageData::LoadStr("eff_op_title"));
  engine::RectTransform* root = frame.root;
  engine::Image* panel = frame.panel;
  engine::Transform& at = panel->GetTransform();
  engine::Text* title = frame.title;
  engine::Text* sub = ui::Label(at, "subText", "", Place::Top({900, 56}, 136), Palette::kBodySize);

  // The two counters are 400 wide and centred at -220 and 220, so a gap of 40 stays between them.
  engine::Text* dollar =
      ui::CounterBox(at, "dollarPanel", "dollar", Place::Top({400, 76}, 204, -220), false);
  engine::Text* dia = ui::CounterBox(at, "diaPanel", "dia", Place::Top({400, 76}, 204, 220), true);

  // Tab 0, the item list. Its list wakes now, so that the shop's first showing can place
  // rows in it before the engine reaches the tab's own wake step.
  engine::RectTransform* tab = ui::Node(at, "tab_0", Place::Top({kRowSize.x + 16, 620}, 300));
  ui::ListView(*tab, "list", Place::Fill());
  auto* items = tab->GetGameObject().AddComponent<UIScrollView>();
  (void)items;

  UIMenuButton* close = ui::CloseButton(at);
  // Hidden after the list was added and before the shop is. The list has to wake now, while the
  // shop should wake at its first showing, when the Refs assigned below are in place.
  root->GetGameObject().SetActive(false);
  auto* shop = root->GetGameObject().AddComponent<UIEfficient>();
  engine::RectTransform* balloon = BuildBalloon(at, *shop);
  // Stays hidden until SetBalloon sees the tutorial step from which it is shown.
  balloon->GetGameObject().SetActive(false);
  shop->balloon = &balloon->GetGameObject();
  BuildBalloonInfo(*root, *shop);
  // The first entry is tab 0, the index UIEfficient uses when it places cells and scrolls the
  // list.
  shop->tabObject.emplace_back(&tab->GetGameObject());
  shop->title = title;
  shop->subText = sub;
  shop->mainPanel = &panel->GetGameObject();
  // UIEfficient::Init makes this button close the whole screen.
  shop->closeButton = close;
  shop->dollar = dollar;
  shop->dia = dia;
  return shop;
}

}  // namespace game
