/*
 * Builds the help character's screen as a tree of nodes in code and hands the parts to the
 * UIHelpShop that runs it. The pictures and the ability row's template are registered first, then
 * the helpers for the character and the costume cells hang their nodes on the panel and return the
 * component the screen needs. Groups for different states share the same space on the panel, so
 * they start inactive. The root is switched off before the screen component is added, and the
 * fields are filled last.
 */
#include <string>

#include "data/LanguageData.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "stage/StageTemplates.h"
#include "stage/characters/CharacterCostume.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/PopupCostume.h"
#include "ui/costume/UICostumeBuilder.h"
#include "ui/costume/UICostumeListDP.h"
#include "ui/shop/UIHelpShop.h"

namespace game {
namespace {

using engine::Vector2;
using Kind = engine::SpriteShape::Kind;
using ui::Look;
using ui::Place;
namespace Palette = ui::Palette;

// BuildCell centres the row on its middle cell by subtracting 1 from the index, which only fits
// three cells; another count needs that offset changed too.
constexpr int kCostumeCells = 3;
// The costumes' area: the bonus and the cells right of the character, the abilities under both.
constexpr Vector2 kHolder{920, 730};
// Horizontal offset from the holder's middle, shared by the bonus plate and the costume cells so
// that both centre on one axis.
constexpr float kColumnX = 230;
constexpr Vector2 kCharacterSize{360, 400};

// The pictures of the screen's own: the character's body and its placeholder, the clock.
void RegisterPictures() {
  // The keys are the names given to ui::Icon further down, so a key changed here has to change
  // there too.
  Palette::RegisterMark("UI/help_character", kCharacterSize, Kind::RoundedRect, Palette::kHeader,
                        "\u263A");
  Palette::RegisterMark("UI/help_empty", {240, 280}, Kind::RoundedRect, Palette::kButtonGray, "?");
  Palette::RegisterMark("UI/help_time", {64, 64}, Kind::Circle, Palette::kButtonBlue, "\u23F1");
}

// The dressed picture: the body with the screen layers of the three slots over it, each
// hidden until a costume dresses it.
CharacterCostume* BuildCharacter(engine::Transform& panel) {
  // The x of -250 is also the name plate's and the placeholder's; the plate ends at 140 + 80 =
  // 220, so the body starts 10 below it.
  engine::RectTransform* node = ui::Node(panel, "character", Place::Top(kCharacterSize, 230, -250));
  ui::Icon(*node, "body", "UI/help_character", Place::Fill());
  // The layers get no picture here and stay inactive, so an undressed character shows the bare
  // body.
  auto layer = [node](const char* name, const Place& place) {
    engine::Image* image = ui::Icon(*node, name, "", place);
    image->GetGameObject().SetActive(false);
    return image;
  };
  auto* costume = node->GetGameObject().AddComponent<CharacterCostume>();
  costume->costumeTunic = layer("costumeTunic", Place::Centre({250, 200}, {0, -60}));
  costume->costumeTunicFront = layer("costumeTunicFront", Place::Centre({120, 200}, {0, -60}));
  costume->costumeHat = layer("costumeHat", Place::Top({230, 140}, 0));
  costume->costumeAcc = layer("costumeAcc", Place::Centre({130, 130}, {110, 40}));
  return costume;
}

// The wardrobe's costume cell, centred in its place on the holder.
UICostumeListDP* BuildCell(engine::Transform& holder, int i) {
  engine::GameObject* go = BuildCostumeCell(holder.GetGameObject().GetWorld(), &holder);
  go->SetName("costumeDP_" + std::to_string(i));
  // The cast is unchecked and relies on the costume cell being a UI node with a RectTransform.
  auto& rect = static_cast<engine::RectTransform&>(go->GetTransform());
  // With anchors and pivot all at the top middle, the position below is the distance between the
  // holder's top middle and the cell's.
  rect.SetAnchorMin({0.5f, 1});
  rect.SetAnchorMax({0.5f, 1});
  rect.SetPivot({0.5f, 1});
  // Cells 0, 1 and 2 land at x 55, 230 and 405. The y of -110 is downwards, which leaves 20 under
  // the 90 high bonus plate.
  rect.SetAnchoredPosition({kColumnX + (static_cast<float>(i) - 1) * 175, -110});
  return go->GetComponent<UICostumeListDP>();
}

}  // namespace

UIHelpShop* BuildUIHelpShop(engine::Transform& screens) {
  RegisterPictures();
  // The costume pop-ups use the same template name, so the row is registered only if nobody has
  // done it yet.
  if (!engine::Assets::HasTemplate(PopupCostume::kAbilityTemplate)) {
    engine::Assets::RegisterTemplate<StageTemplates::Builder>(PopupCostume::kAbilityTemplate,
                                                              BuildAbilityRow);
  }
  engine::RectTransform* root = ui::Node(screens, "UIHelpShop");
  ui::Dim(*root);
  engine::Image* panel = ui::Panel(*root, "mainPanel", Place::Centre(UIHelpShop::kPanelSize));
  engine::Transform& at = panel->GetTransform();
  engine::Text* title = ui::Header(at, LanguageData::LoadStr("god_of_sales"));

  engine::Image* plate = ui::Inset(at, "namePlate", Place::Top({400, 80}, 140, -250));
  // The label has to stay a direct child of the plate: the screen has no field for the plate and
  // knows it as the label's parent.
  engine::Text* name = ui::Label(plate->GetTransform(), "characterName", "", Place::Fill(),
                                 Palette::kBodySize, Palette::kText, true);
  CharacterCostume* dressed = BuildCharacter(at);
  // Lies over the same spot as the character, so only one of the two is meant to be seen; the
  // character is the one left on.
  engine::Image* empty =
      ui::Icon(at, "emptyCharacter", "UI/help_empty", Place::Top({240, 280}, 150, -310));
  empty->GetGameObject().SetActive(false);

  engine::Image* cool = ui::Inset(at, "coolTimePanel", Place::Top({560, 280}, 150, 150));
  // The screen gets only the panel, not these texts, so their order is what tells them apart:
  // resting line, next-time line, countdown.
  ui::Label(cool->GetTransform(), "text_0", "", Place::Top({520, 100}, 10), Palette::kBodySize);
  ui::Label(cool->GetTransform(), "text_1", "", Place::Top({520, 60}, 120), Palette::kSmallSize);
  ui::Label(cool->GetTransform(), "text_2", "", Place::Top({520, 80}, 190), Palette::kTitleSize,
            Palette::kButtonBlue, true);
  cool->GetGameObject().SetActive(false);

  // Right of the character the bonus and the three costumes, under both their abilities.
  engine::RectTransform* column = ui::Node(at, "costumes", Place::Top(kHolder, 140));
  engine::Image* bonus = ui::Inset(*column, "ratePanel", Place::Top({520, 90}, 0, kColumnX));
  ui::MoneyIcon(bonus->GetTransform(), Place::Left({56, 56}, 14));
  ui::Label(bonus->GetTransform(), "caption", LanguageData::LoadStr("increasing_profit_1"),
            Place::Left({260, 70}, 80), Palette::kSmallSize)
      ->SetAlignment(engine::Text::Alignment::Left);
  // Anchored by its right edge, 16 in from the plate's: it spans 374 to 504 of the 520, clear of
  // the caption that ends at 340.
  engine::Text* rate =
      ui::Label(bonus->GetTransform(), "rate", "", Place{{-16, 0}, {130, 70}, {1, 0.5f}, {1, 0.5f}},
                Palette::kTitleSize, Palette::kButtonGreen, true);
  std::vector<engine::Ref<UICostumeListDP>> cells;
  // Each cell hangs directly on the column, because the screen reaches the holder of all three
  // through the first cell's parent.
  for (int i = 0; i < kCostumeCells; ++i) cells.emplace_back(BuildCell(*column, i));
  // Ends at 500 + 220 = 720 of the holder's 730, which is 860 on the panel and so above the strip
  // at 890.
  ui::ListView(*column, "abilityList", Place::Top({kHolder.x, 220}, 500));

  engine::Image* time = ui::Inset(at, "timePanel", Place::Top({800, 110}, 890));
  // Has to remain the panel's first text, as that is the one showing the remaining time.
  ui::Label(time->GetTransform(), "remainTime", "", Place::Centre({600, 90}, {40, 0}),
            Palette::kTitleSize, Palette::kButtonBlue, true);
  ui::Icon(time->GetTransform(), "clock", "UI/help_time", Place::Left({64, 64}, 120));
  time->GetGameObject().SetActive(false);

  // Starts at 890 like the time panel, so the two must not show together. It ends at 1120, just
  // above the buttons, whose top is at 1304 - 50 - 130 = 1124 in the normal panel size.
  engine::Image* offer = ui::Inset(at, "expPanel2", Place::Top({900, 230}, 890));
  ui::Label(offer->GetTransform(), "text_0", "", Place::Top({860, 100}, 15), Palette::kBodySize,
            Palette::kText, true);
  ui::Label(offer->GetTransform(), "text_1", "", Place::Top({860, 100}, 120), Palette::kBodySize);
  offer->GetGameObject().SetActive(false);

  UIMenuButton* invite = ui::Button(at, "buttonRent", "", Place::Bottom({420, 130}, 50));
  UIMenuButton* giveUp =
      ui::Button(at, "buttonCancel", "", Place::Bottom({380, 130}, 50, -220), Look::Red);
  // The pair spans -410 to -30 and 30 to 410 around the middle. The invitation button sits in the
  // centre across both, so it is shown either alone or not at all.
  UIMenuButton* request =
      ui::Button(at, "buttonAdd", "", Place::Bottom({380, 130}, 50, 220), Look::Green);
  for (UIMenuButton* b : {invite, giveUp, request}) b->GetGameObject().SetActive(false);
  UIMenuButton* close = ui::CloseButton(at);

  // Hidden before the screen is made: it reads the record each time it is shown.
  root->GetGameObject().SetActive(false);
  auto* screen = root->GetGameObject().AddComponent<UIHelpShop>();
  // Filled while the root is inactive, so the first OnEnable finds every part in place.
  screen->title = title;
  screen->buttonClose = close;
  screen->mainPanel = panel;
  screen->timePanel = time;
  screen->coolTimePanel = cool;
  screen->characterName = name;
  screen->character = dressed;
  screen->emptyCharacter = empty;
  screen->rate = rate;
  screen->costumeDPs = std::move(cells);
  screen->expPanel2 = offer;
  screen->buttonRent = invite;
  screen->buttonCancel = giveUp;
  screen->buttonAdd = request;
  return screen;
}

}  // namespace game
