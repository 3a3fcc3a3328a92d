/*
 * Builds the wardrobe and its pop-ups in code, with drawn placeholder pictures, and connects the
 * parts to the fields of their components. BuildUICostume makes the whole screen and
 * BuildCostumeInfoPopup the read-only info page alone; both register pictures and templates first.
 * Costume cells and ability rows come from one builder each, called directly here and registered
 * as templates for rows made later. Pop-up texts and parts are stored in order of creation and
 * known by index, so moving, adding or removing one shifts those after it. Objects are hidden
 * before their components are added, so that nothing wakes with references unset.
 */
#include "ui/costume/UICostumeBuilder.h"

#include <string>
#include <utility>

#include "data/LanguageData.h"
#include "economy/CostumeDataManager.h"
#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "stage/StageTemplates.h"
#include "stage/characters/CharacterCostume.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/PopupCostume.h"
#include "ui/costume/UIAbilityDP.h"
#include "ui/costume/UICostume.h"
#include "ui/costume/UICostumeList.h"
#include "ui/costume/UICostumeListDP.h"

namespace game {
namespace {

using engine::Color;
using engine::Transform;
using engine::Vector2;
using Kind = engine::SpriteShape::Kind;
using ui::Look;
using ui::Place;
namespace Palette = ui::Palette;

constexpr Vector2 kFrame{1040, 1840};
constexpr Vector2 kCell{170, 170};
constexpr Vector2 kAbilityRow{900, 70};
constexpr float kListHeight = 900;
constexpr Color kGradePlate{0.24f, 0.19f, 0.16f, 1};
// A costume has one ability a grade, six in all; its info lists them all below the bonus.
constexpr int kAbilityRows = 6;
// Where the ability rows start, measured from the info pop-up's top. The height of the read-only
// page is derived from it too.
constexpr float kAbilityTop = 570;
constexpr float kAbilityListHeight = PopupCostume::kRowStep * kAbilityRows;
// Entry 0 is a filler, so that slots 1 to 3 index the array directly.
const char* const kSlotGlyph[] = {"", "\u265B", "\u2663", "\u2666"};

Color GradeColor(int grade) {
  return CostumeDataManager::GetColorByGrade(grade);
}

// Placeholder pictures of everything the costume screens load by path: grade frames and
// marks in the grade's colour, each costume's icon and figure part with its slot's mark.
void RegisterPictures() {
  // Runs from both entry points and again for each cell and row built, so a picture is registered
  // before the first object that loads it, whichever builder is called first.
  Palette::RegisterAssets();
  // Grades run from 1 to 6 and the number ends the path, so grade 3's plate is
  // "UI/costume/text_grade_3". A grade beyond 6 would have no pictures here.
  for (int g = 1; g <= 6; ++g) {
    const std::string n = std::to_string(g);
    const Color c = GradeColor(g);
    Palette::RegisterMark("UI/costume/back_grade_" + n, kCell, Kind::RoundedRect, c);
    Palette::RegisterMark("UI/costume/type_grade_" + n, {48, 48}, Kind::Circle, c);
    Palette::RegisterMark("UI/costume/sub_grade_" + n, {56, 40}, Kind::RoundedRect, c);
    // The spelling "avility" is part of the path. The ability rows and the synthesis pop-up load
    // it in the same form, so it can change only in all places together.
    Palette::RegisterMark("UI/costume/avility_grade_" + n, {56, 56}, Kind::Diamond, c, n);
    // The grade's name is written on this plate in the grade's own colour: a dark plate lets
    // every grade's colour read on it.
    Palette::RegisterMark("UI/costume/text_grade_" + n, {320, 70}, Kind::RoundedRect, kGradePlate);
  }
  for (int slot = 1; slot <= 3; ++slot) {
    Palette::RegisterMark("UI/costume/icon_type_" + std::to_string(slot), {40, 40}, Kind::Circle,
                          Palette::kPanel, kSlotGlyph[slot]);
    Palette::RegisterMark("UI/costume/slot_" + std::to_string(slot), {220, 220}, Kind::RoundedRect,
                          Palette::kPanelInset, kSlotGlyph[slot]);
  }
  Palette::RegisterMark("UI/costume/ui_btn_plus", {64, 64}, Kind::Circle, Palette::kButtonGreen,
                        "+");
  Palette::RegisterMark("UI/costume/ui_btn_info", {64, 64}, Kind::Circle, Palette::kButtonBlue,
                        "i");
  Palette::RegisterMark("UI/costume/recommend", {44, 44}, Kind::Circle, Palette::kButtonGreen,
                        "\u25B2");
  Palette::RegisterMark("UI/costume/check", {80, 80}, Kind::Circle, Palette::kCheckMark, "\u2714");
  Palette::RegisterMark("UI/costume/equip", {150, 40}, Kind::RoundedRect, Palette::kButtonBlue);
  Palette::RegisterMark("UI/costume/lock", {56, 56}, Kind::Circle, Palette::kButtonGray, "\u2612");
  // Black at 35 percent: it darkens a locked row while its text stays visible.
  Palette::RegisterMark("UI/costume/blur", kAbilityRow, Kind::RoundedRect, {0, 0, 0, 0.35f});
  // The abilities are written in their grade's colour, and the lowest grade's light grey
  // cannot be read on a light panel: each row stands on the grade plate's dark.
  Palette::RegisterMark("UI/costume/ability_plate", kAbilityRow, Kind::RoundedRect, kGradePlate);
  Palette::RegisterMark("UI/costume/character", {300, 420}, Kind::RoundedRect, Palette::kHeader,
                        "\u263A");
  Palette::RegisterMark("UI/costume/arrow", {80, 60}, Kind::RoundedRect, Palette::kButtonGray,
                        "\u25BC");
  Palette::RegisterMark("UI/costume/next", {60, 60}, Kind::Circle, Palette::kHeader, "\u25B6");
  Palette::RegisterMark("UI/costume/synthesize", {120, 120}, Kind::Circle, Palette::kButtonRed,
                        "\u2726");

  CostumeDataManager* costumes = CostumeDataManager::getInstance();
  // The info entry has no slot of its own here, so it is taken from the first data row with the
  // same costume number. The search runs through the table once per costume.
  for (const Costume_Info& info : costumes->listCostumeInfo) {
    int slot = 0;
    for (const Costume_Data& row : costumes->listCostumeData) {
      if (row.costume_num == info.costume_num) {
        slot = row.slot;
        break;
      }
    }
    // A costume without a data row keeps slot 0 and gets "?". The range check also keeps an
    // unexpected slot number from reading past the glyph array.
    const char* glyph = slot >= 1 && slot <= 3 ? kSlotGlyph[slot] : "?";
    const Color c = GradeColor(info.img_change_grade);
    // The icon and the figure part share the costume's img name, colour and glyph, and differ in
    // folder and size.
    Palette::RegisterMark("UI/Costume/icon/" + info.img, {120, 120}, Kind::Circle, c, glyph);
    Palette::RegisterMark(std::string(CharacterCostume::kPicturePath) + info.img, {150, 110},
                          Kind::RoundedRect, c, glyph);
  }
}

// Touches are ignored unless asked for, so decoration laid over a button does not take its clicks.
engine::Image* AddImage(engine::GameObject& go, std::string_view sprite, bool raycast = false) {
  auto* image = go.AddComponent<engine::Image>();
  image->SetSprite(engine::Assets::LoadSprite(sprite));
  image->SetRaycastTarget(raycast);
  return image;
}

engine::Image* Picture(Transform& parent, std::string name, std::string_view path,
                       const Place& place) {
  engine::RectTransform* rect = ui::Node(parent, std::move(name), place);
  return AddImage(rect->GetGameObject(), path);
}

}  // namespace

// The world parameter is there for the template builder's signature; the world in use is the
// parent's. Without a parent nothing is built and null is returned.
engine::GameObject* BuildCostumeCell(engine::World& /*world*/, Transform* parent) {
  if (parent == nullptr) return nullptr;
  RegisterPictures();
  engine::RectTransform* cell = ui::Row(*parent, "costume_dp", kCell, ui::RowKind::Grid);
  engine::GameObject& go = cell->GetGameObject();
  // The cell's background takes the touches for the button added to the same object at the end.
  AddImage(go, "UI/costume/back_grade_1", true);
  auto* dp = go.AddComponent<UICostumeListDP>();
  dp->costumeImg = Picture(*cell, "costumeImg", "", Place::Centre({120, 120}, {0, 8}));
  // Place takes offset, size, anchor and pivot. Anchor and pivot {0, 1} are both the upper-left
  // corner, so this frame sits 8 right of and 8 below the cell's corner. The slot icon is its
  // child and moves with it.
  engine::Image* frame = Picture(*cell, "typeFrame", "UI/costume/type_grade_1",
                                 Place{{8, -8}, {48, 48}, {0, 1}, {0, 1}});
  dp->costumeType = Picture(frame->GetTransform(), "costumeType", "UI/costume/icon_type_1",
                            Place::Centre({40, 40}));
  dp->level = ui::Label(*cell, "level", "Lv.1", Place::Bottom({160, 40}, 4), Palette::kSmallSize,
                        Palette::kTextOnButton, true);
  dp->upgrade = Picture(*cell, "upgrade", "UI/costume/sub_grade_1",
                        Place{{-6, -6}, {56, 40}, {1, 1}, {1, 1}});
  // The marks with a caption carry it as a child, so hiding the mark hides its text as well.
  ui::Label(dp->upgrade.Get()->GetTransform(), "text", "+1", Place::Fill(), Palette::kSmallSize,
            Palette::kTextOnButton, true);
  dp->recommend =
      Picture(*cell, "recommend", "UI/costume/recommend", Place{{6, 44}, {44, 44}, {0, 0}, {0, 0}});
  ui::Label(dp->recommend.Get()->GetTransform(), "text", "", Place::Centre({160, 36}, {60, 0}),
            Palette::kSmallSize, Palette::kButtonGreen, true);
  dp->equip = Picture(*cell, "equip", "UI/costume/equip", Place::Centre({150, 40}, {0, -30}));
  ui::Label(dp->equip.Get()->GetTransform(), "text", "", Place::Fill(), Palette::kSmallSize,
            Palette::kTextOnButton, true);
  dp->check = Picture(*cell, "check", "UI/costume/check", Place::Centre({80, 80}));
  // Anchored at the upper-right corner but centred on it, so half of the 30-wide dot, 15, hangs
  // over the cell's edge.
  dp->redDot = Picture(*cell, "redDot", Palette::kBadgeSprite,
                       Place{{0, 0}, {30, 30}, {1, 1}, {0.5f, 0.5f}});
  for (engine::Component* mark : {static_cast<engine::Component*>(dp->upgrade.Get()),
                                  static_cast<engine::Component*>(dp->recommend.Get()),
                                  static_cast<engine::Component*>(dp->equip.Get()),
                                  static_cast<engine::Component*>(dp->check.Get()),
                                  static_cast<engine::Component*>(dp->redDot.Get())}) {
    // These five depend on the costume shown, so a cell that has not been bound yet shows none of
    // them.
    mark->GetGameObject().SetActive(false);
  }
  go.AddComponent<UIMenuButton>();
  return &go;
}

// Children are drawn in the order they are made: plate, grade mark and text, then the dark cover,
// then the lock and the grade-up button, which therefore stay bright on a locked row.
engine::GameObject* BuildAbilityRow(engine::World& /*world*/, Transform* parent) {
  if (parent == nullptr) return nullptr;
  RegisterPictures();
  engine::RectTransform* row = ui::Row(*parent, "ability_dp", kAbilityRow);
  auto* dp = row->GetGameObject().AddComponent<UIAbilityDP>();
  Picture(*row, "plate", "UI/costume/ability_plate", Place::Fill());
  dp->gradeImg = Picture(*row, "gradeImg", "UI/costume/avility_grade_1", Place::Left({56, 56}, 12));
  dp->explain = ui::Label(*row, "explain", "", Place::Left({700, 60}, 90), Palette::kSmallSize,
                          Palette::kText, true);
  dp->explain.Get()->SetAlignment(engine::Text::Alignment::Left);
  engine::Image* blur = Picture(*row, "blurImg", "UI/costume/blur", Place::Fill());
  dp->blurImg = &blur->GetGameObject();
  // Same size and offset as the grade mark, so the lock covers it exactly when shown.
  engine::Image* lock = Picture(*row, "lockImg", "UI/costume/lock", Place::Left({56, 56}, 12));
  dp->lockImg = &lock->GetGameObject();
  engine::RectTransform* direct =
      ui::Node(*row, "buttonDirect", Place{{-12, 0}, {64, 64}, {1, 0.5f}, {1, 0.5f}});
  AddImage(direct->GetGameObject(), "UI/costume/ui_btn_plus", true);
  dp->buttonDirect = direct->GetGameObject().AddComponent<UIMenuButton>();
  // A fresh row looks unlocked: cover, lock and grade-up button stay hidden until a binding shows
  // them.
  blur->GetGameObject().SetActive(false);
  lock->GetGameObject().SetActive(false);
  direct->GetGameObject().SetActive(false);
  return &row->GetGameObject();
}

namespace {

// A cell placed inside a part, centred at pos of the part's centre.
UICostumeListDP* CellIn(Transform& part, Vector2 pos = {}) {
  // The builder returns null for a null parent alone, and a reference cannot be one, so the result
  // is used unchecked.
  engine::GameObject* go = BuildCostumeCell(part.GetGameObject().GetWorld(), &part);
  auto& rect = static_cast<engine::RectTransform&>(go->GetTransform());
  // The cell is made as a grid row, so its anchors and pivot are replaced before the position is
  // set; pos then counts from the part's centre to the cell's centre.
  rect.SetAnchorMin({0.5f, 0.5f});
  rect.SetAnchorMax({0.5f, 0.5f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition(pos);
  return go->GetComponent<UICostumeListDP>();
}

// A pop-up being built: its panel, and its texts and parts in index order.
struct PopupParts {
  PopupCostume* popup;
  Transform& at;

  // Appends a text to the pop-up. The name uses the list's size before the append, so it equals
  // the index: the first text is text_0. The parent is free to choose and has no effect on the
  // index.
  engine::Text* Text(const Place& place, float size = Palette::kBodySize, bool bold = false,
                     Transform* parent = nullptr) {
    engine::Text* t =
        ui::Label(parent != nullptr ? *parent : at, "text_" + std::to_string(popup->subText.size()),
                  "", place, size, Palette::kText, bold);
    popup->subText.emplace_back(t);
    return t;
  }
  // Appends an empty holder to the parts, numbered in the same way but separately from the texts.
  Transform& Part(const Place& place, Transform* parent = nullptr) {
    engine::RectTransform* rect = ui::Node(
        parent != nullptr ? *parent : at, "part_" + std::to_string(popup->espObject.size()), place);
    popup->espObject.emplace_back(&rect->GetGameObject());
    return *rect;
  }
  // For parts made by another helper, such as a gauge or a picture, which need an index as well.
  void Add(engine::GameObject& part) { popup->espObject.emplace_back(&part); }
};

PopupParts MakePopup(Transform& root, std::string name, Costume_Popup_Type type, const Place& place,
                     bool closeButton = true) {
  engine::Image* panel = ui::Panel(root, std::move(name), place);
  // The panel takes touches itself, so a tap between its buttons does not reach the screen behind.
  panel->SetRaycastTarget(true);
  engine::GameObject& go = panel->GetGameObject();
  // Hidden before the component is added. The read-only info page may be built under a parent that
  // is already showing, where the component could otherwise wake before its fields are set.
  go.SetActive(false);
  auto* popup = go.AddComponent<PopupCostume>();
  popup->popup_type = type;
  if (closeButton) popup->buttonClose = ui::CloseButton(panel->GetTransform());
  return {popup, panel->GetTransform()};
}

// The worn costume's info, or with costume_info the same page read-only, without its
// wear, refund and level-up buttons.
PopupCostume* BuildEquipInfo(Transform& root,
                             Costume_Popup_Type type = Costume_Popup_Type::equip_info,
                             std::string name = "equipPopup") {
  const bool readOnly = type == Costume_Popup_Type::costume_info;
  // The read-only info ends under its last ability row; the other keeps room for its buttons.
  const float height = readOnly ? kAbilityTop + kAbilityListHeight + 40 : 1200;
  // The read-only height comes to 570 + six row steps + 40, so it follows a change of the row
  // step. The height with buttons is fixed.
  PopupParts p =
      MakePopup(root, std::move(name), type, Place::Centre({PopupCostume::kWidth, height}));
  p.Text(Place::Top({800, 70}, 30), Palette::kTitleSize, true);  // 0 name
  engine::Image* title =
      Picture(p.at, "gradeTitle", "UI/costume/text_grade_1", Place::Top({320, 70}, 110));
  // A child of part 0, reached through that part: it has no place among the numbered texts.
  ui::Label(title->GetTransform(), "text", "", Place::Fill(), Palette::kBodySize,
            Palette::kTextOnButton, true);
  p.Add(title->GetGameObject());                                    // part 0
  CellIn(p.Part(Place{{200, -300}, kCell, {0, 1}, {0.5f, 0.5f}}));  // part 1
  p.Text(Place{{400, -250}, {400, 50}, {0, 1}, {0, 0.5f}}, Palette::kBodySize, true)
      ->SetAlignment(engine::Text::Alignment::Left);  // 1 level
  engine::Image* gauge = ui::Gauge(p.at, "gauge", Place{{400, -320}, {480, 36}, {0, 1}, {0, 0.5f}});
  p.Add(gauge->GetGameObject());                                        // part 2
  p.Text(Place::Top({800, 50}, 420), Palette::kSmallSize);              // 2 caption
  p.Text(Place::Top({250, 60}, 480, -200), Palette::kTitleSize, true);  // 3 now
  Picture(p.at, "next", "UI/costume/next", Place::Top({60, 60}, 480));
  p.Text(Place::Top({250, 60}, 480, 200), Palette::kTitleSize, true);  // 4 next
  p.Text(Place::Bottom({300, 40}, 170, 270), Palette::kSmallSize);     // 5 level caption
  // An empty holder with room for six rows; the rows themselves are not made here.
  p.Part(Place::Top({900, kAbilityListHeight}, kAbilityTop));          // part 3 abilities
  // Texts 0 to 5 and parts 0 to 3 exist on both pages, so code that fills them by index can serve
  // either. The read-only page has none of the buttons or particles set below.
  if (readOnly) return p.popup;
  p.popup->buttonConfirm =
      ui::Button(p.at, "buttonConfirm", "", Place::Bottom({300, 110}, 40), Look::Yellow);
  UIMenuButton* refund =
      ui::Button(p.at, "buttonRefund", "", Place::Bottom({260, 110}, 40, -320), Look::Blue);
  UIMenuButton* levelUp =
      ui::Button(p.at, "buttonLevelUp", "", Place::Bottom({260, 110}, 40, 320), Look::Green);
  ui::GemIcon(levelUp->GetTransform(), Place::Left({50, 50}, 14));
  // Kept in this order: entry 0 is the refund button and entry 1 the level-up button.
  p.popup->espButton = {refund, levelUp};
  // Same place and size as text 4, so the effect plays over the next bonus.
  engine::RectTransform* particle = ui::Node(p.at, "rateParticle", Place::Top({250, 60}, 480, 200));
  p.popup->rateParticle = particle->GetGameObject().AddComponent<engine::ParticleSystem>();
  return p.popup;
}

PopupCostume* BuildRateInfo(Transform& root) {
  // Starts at the height for an empty list. The rows' holder is one line tall here, and has to be
  // made larger for more rows.
  PopupParts p = MakePopup(root, "ratePopup", Costume_Popup_Type::rate_info,
                           Place::Centre({PopupCostume::kWidth, PopupCostume::kRateEmptyHeight}));
  p.Text(Place::Top({800, 70}, 30), Palette::kTitleSize, true);   // 0
  p.Text(Place::Top({800, 50}, 140), Palette::kBodySize);         // 1
  p.Text(Place::Top({400, 80}, 210), Palette::kTitleSize, true);  // 2
  // Lies in nearly the same band as the rows' holder, 360 against 340 from the top, as it stands
  // for a list without rows.
  p.Text(Place::Top({800, 60}, 360), Palette::kBodySize);         // 3 none
  p.Part(Place::Top({900, 60}, 340));                             // part 0 rows
  return p.popup;
}

// Laid out as a comparison: the present state 250 left of the centre, the next one 250 right, with
// a caption above each pair of numbers.
PopupCostume* BuildUpgrade(Transform& root) {
  PopupParts p = MakePopup(root, "upgradePopup", Costume_Popup_Type::upgrade,
                           Place::Centre({PopupCostume::kWidth, PopupCostume::kUpgradeHeight}));
  p.Text(Place::Top({800, 70}, 30), Palette::kTitleSize, true);         // 0
  p.Text(Place::Top({800, 50}, 360), Palette::kSmallSize);              // 1 max level caption
  p.Text(Place::Top({200, 60}, 420, -250), Palette::kTitleSize, true);  // 2
  p.Text(Place::Top({200, 60}, 420, 250), Palette::kTitleSize, true);   // 3
  p.Text(Place::Top({800, 50}, 500), Palette::kSmallSize);              // 4
  p.Text(Place::Top({200, 60}, 560, -250), Palette::kTitleSize, true);  // 5
  p.Text(Place::Top({200, 60}, 560, 250), Palette::kTitleSize, true);   // 6
  p.Text(Place::Bottom({800, 50}, 170), Palette::kSmallSize);           // 7
  p.Text(Place::Top({800, 50}, 650), Palette::kSmallSize);              // 8 new ability
  CellIn(p.Part(Place::Top(kCell, 130, -250)));                         // part 0
  // Level with the cells: they are 170 tall from 130 down, so their centre is at 215, as is that
  // of a 60-tall arrow starting at 185.
  Picture(p.at, "next", "UI/costume/next", Place::Top({60, 60}, 185));
  CellIn(p.Part(Place::Top(kCell, 130, 250)));              // part 1
  Transform& ability = p.Part(Place::Top({900, 80}, 720));  // part 2
  // Part 2 is the holder and the row is its child, so the row is found by searching inside the
  // part.
  BuildAbilityRow(ability.GetGameObject().GetWorld(), &ability);
  p.popup->buttonConfirm =
      ui::Button(p.at, "buttonConfirm", "", Place::Bottom({320, 110}, 40), Look::Green);
  ui::GemIcon(p.popup->buttonConfirm.Get()->GetTransform(), Place::Left({50, 50}, 14));
  return p.popup;
}

PopupCostume* BuildRefund(Transform& root) {
  PopupParts p = MakePopup(root, "refundPopup", Costume_Popup_Type::refund,
                           Place::Centre({PopupCostume::kWidth, 760}));
  p.Text(Place::Top({800, 70}, 30), Palette::kTitleSize, true);                            // 0
  engine::Text* gems = p.Text(Place::Top({300, 70}, 370, 30), Palette::kTitleSize, true);  // 1
  // The icon's centre is at 375 + 30 = 405, the same as that of the 70-tall amount starting at
  // 370, so the two read as one line.
  ui::GemIcon(p.at, Place::Top({60, 60}, 375, -120));
  (void)gems;
  p.Text(Place::Top({880, 100}, 460), Palette::kSmallSize);  // 2
  CellIn(p.Part(Place::Top(kCell, 140, -220)));              // part 0
  // Centred between the cells as well: 140 + 85 and 195 + 30 are both 225.
  Picture(p.at, "next", "UI/costume/next", Place::Top({60, 60}, 195));
  CellIn(p.Part(Place::Top(kCell, 140, 220)));  // part 1
  p.popup->buttonConfirm =
      ui::Button(p.at, "buttonConfirm", "", Place::Bottom({320, 110}, 40), Look::Blue);
  return p.popup;
}

PopupCostume* BuildSynthesize(Transform& root, UICostumeList* list) {
  // Hung from the top rather than centred, which leaves the lower screen to the grid the materials
  // are picked from.
  PopupParts p = MakePopup(root, "synthesizePopup", Costume_Popup_Type::synthesize,
                           Place::Top({PopupCostume::kWidth, 920}, 40));
  p.popup->costumeList = list;
  // Parts 0 and 1 are two pages over the same area, the explanation and the preview of the result.
  // Each text hangs under its page, so showing or hiding the page takes its texts along.
  Transform& explain = p.Part(Place::Top({900, 480}, 60));  // part 0
  Picture(explain, "picture", "UI/costume/synthesize", Place::Top({120, 120}, 60));
  Transform& result = p.Part(Place::Top({900, 560}, 30));                           // part 1
  p.Text(Place::Centre({860, 200}, {0, -80}), Palette::kBodySize, true, &explain);  // 0
  p.Text(Place::Top({700, 60}, 10), Palette::kTitleSize, true, &result);            // 1 name
  CellIn(p.Part(Place::Top(kCell, 90), &result));                                   // part 2
  p.Text(Place::Top({700, 40}, 270), Palette::kSmallSize, false, &result);          // 2
  p.Text(Place::Top({200, 50}, 320, -150), Palette::kTitleSize, true, &result);     // 3
  Picture(result, "next", "UI/costume/next", Place::Top({50, 50}, 320));
  p.Text(Place::Top({200, 50}, 320, 150), Palette::kTitleSize, true, &result);  // 4
  p.Part(Place::Top({56, 56}, 390, -380), &result);                             // part 3
  // back() is the holder added just before, so no other part may be added between the two calls.
  Picture(p.popup->espObject.back().Get()->GetTransform(), "mark", "UI/costume/avility_grade_3",
          Place::Fill());
  p.Text(Place::Top({760, 50}, 390, 30), Palette::kSmallSize, true, &result);  // 5
  p.Text(Place::Top({860, 40}, 450), Palette::kSmallSize, false, &result);     // 6
  p.popup->buttonConfirm =
      ui::Button(result, "buttonConfirm", "", Place::Top({300, 90}, 820 - 30 - 120), Look::Red);
  // The material slots' row: its centre 708.5 below the pop-up's top.
  engine::RectTransform* slots =
      ui::Node(p.at, "slots", Place{{0, -708.5f}, {700, 200}, {0.5f, 1}, {0.5f, 0.5f}});
  // The centres are at -233, 0 and 233. With slots 190 wide that leaves gaps of 43, and the outer
  // edges at 328 stay inside the row's half width of 350.
  for (int i = 0; i < 3; ++i) {
    engine::Image* slot = ui::Inset(*slots, "slot_" + std::to_string(i),
                                    Place::Centre({190, 190}, {-233.0f + 233.0f * i, 0}));
    // The slots hang under the pop-up itself and not under a page, so they stay visible on both.
    // Slot i is part 4 + i.
    p.Add(slot->GetGameObject());  // parts 4, 5, 6
    UICostumeListDP* cell = CellIn(slot->GetTransform());
    // An unfilled material slot shows just its inset.
    cell->GetGameObject().SetActive(false);
    // Made after the cell, so that the effect is drawn over it.
    ui::Node(slot->GetTransform(), "effect", Place::Fill())
        ->GetGameObject()
        .AddComponent<engine::ParticleSystem>();
  }
  return p.popup;
}

PopupCostume* BuildSynthesizeInfo(Transform& root) {
  PopupParts p = MakePopup(root, "synthesizeInfoPopup", Costume_Popup_Type::synthesize_info,
                           Place::Centre({PopupCostume::kWidth, 1300}));
  p.Text(Place::Top({800, 70}, 30), Palette::kTitleSize, true);
  for (int i = 1; i <= 11; ++i) {
    p.Text(Place::Top({900, 80}, 80.0f + 95.0f * i), Palette::kSmallSize)
        ->SetAlignment(engine::Text::Alignment::Left);
  }
  return p.popup;
}

PopupCostume* BuildResult(Transform& root) {
  // Fills the screen and gets no corner close button, since this pop-up makes its own below.
  PopupParts p = MakePopup(root, "resultPopup", Costume_Popup_Type::result, Place::Fill(), false);
  p.popup->animator = p.at.GetGameObject().AddComponent<engine::Animator>();
  // The outer panel serves as the dark backdrop, and a second panel inside it holds the contents.
  // The animator sits on the outer one, so it can reach both.
  p.at.GetGameObject().GetComponent<engine::Image>()->SetColor(Palette::kDim);
  engine::Image* panel = ui::Panel(p.at, "panel", Place::Centre({PopupCostume::kWidth, 1100}));
  Transform& at = panel->GetTransform();
  p.Text(Place::Top({800, 80}, 30), Palette::kTitleSize, true, &at);  // 0
  // Three cells at -230, 0 and 230, one for each possible material; a synthesis from two leaves
  // one over.
  for (int i = 0; i < 3; ++i) {
    CellIn(p.Part(Place::Top(kCell, 140, -230.0f + 230.0f * i), &at));  // parts 0, 1, 2
  }
  Transform& made = p.Part(Place::Top({220, 220}, 360), &at);  // part 3
  // Enlarged to 170 * 1.25 = 212.5, which still fits the 220-wide part.
  CellIn(made)->GetTransform().SetLocalScale({1.25f, 1.25f, 1});
  Transform& info = p.Part(Place::Top({900, 260}, 620), &at);              // part 4
  p.Text(Place::Top({800, 60}, 0), Palette::kTitleSize, true, &info);      // 1
  p.Text(Place::Top({300, 60}, 80), Palette::kTitleSize, true, &info);     // 2
  p.Text(Place::Top({800, 50}, 160), Palette::kSmallSize, false, &info);   // 3
  // Placed under the full screen instead of the inner panel, yet it takes its turn in the
  // numbering as text 4.
  p.Text(Place::Bottom({900, 60}, 200), Palette::kBodySize, true, &p.at);  // 4 touch
  Transform& ability = p.Part(Place::Top({900, 170}, 890), &at);           // part 5
  p.Text(Place::Top({800, 50}, 0), Palette::kSmallSize, true, &ability);   // 5
  Transform& row = p.Part(Place::Top({900, 80}, 70), &ability);            // part 6
  BuildAbilityRow(row.GetGameObject().GetWorld(), &row);
  // The close button is the whole screen, over everything else of the pop-up.
  engine::RectTransform* close = ui::Node(p.at, "buttonClose", Place::Fill());
  // Fully transparent but taking touches: the button needs an image to be hit, and this one must
  // not cover the result.
  AddImage(close->GetGameObject(), "", true)->SetColor({0, 0, 0, 0});
  p.popup->buttonClose = close->GetGameObject().AddComponent<UIMenuButton>();
  return p.popup;
}

// A worn slot: its picture, then the level-up panel (its first image, with the per-level
// bonus as its first text and the level-up button), then the worn costume's cell.
engine::GameObject* BuildSlotArea(Transform& parent, int slot, Vector2 pos) {
  engine::RectTransform* area = ui::Node(parent, "slot_" + std::to_string(slot),
                                         Place{pos, {220, 330}, {0.5f, 1}, {0.5f, 1}});
  // The slot picture is the area's own image. UICostume makes it transparent while something is
  // worn.
  AddImage(area->GetGameObject(), "UI/costume/slot_" + std::to_string(slot), true);
  engine::Image* levelPanel = ui::Inset(*area, "levelPanel", Place::Bottom({220, 130}, 0));
  Transform& lp = levelPanel->GetTransform();
  ui::Label(lp, "perLevel", "", Place::Top({200, 40}, 6), Palette::kSmallSize, Palette::kText,
            true);
  UIMenuButton* up = ui::Button(lp, "buttonLevelUp", "", Place::Bottom({200, 70}, 8), Look::Green);
  ui::GemIcon(up->GetTransform(), Place::Left({40, 40}, 10));
  levelPanel->GetGameObject().SetActive(false);
  // Panel and button are hidden one by one, so both have to be shown again to make the button
  // visible, as UICostume does.
  up->GetGameObject().SetActive(false);
  engine::GameObject* cell = BuildCostumeCell(area->GetGameObject().GetWorld(), area);
  auto& rect = static_cast<engine::RectTransform&>(cell->GetTransform());
  // Hung from the area's top instead of the grid's placing. The cell covers 20 to 190 from the top
  // and the level-up panel begins at 330 - 130 = 200, so they do not overlap.
  rect.SetAnchorMin({0.5f, 1});
  rect.SetAnchorMax({0.5f, 1});
  rect.SetPivot({0.5f, 1});
  rect.SetAnchoredPosition({0, -20});
  cell->SetActive(false);
  return &area->GetGameObject();
}

UICostumeList* BuildList(Transform& frame) {
  engine::RectTransform* node =
      ui::Node(frame, "costumeList", Place{{0, 0}, {kFrame.x, kListHeight}, {0.5f, 0}, {0.5f, 0}});
  engine::Image* back = ui::Panel(*node, "panel", Place::Fill());
  // The list's background takes touches, so a tap between cells does not reach what lies behind.
  back->SetRaycastTarget(true);
  engine::Text* title = ui::Label(*node, "title", "", Place{{40, -30}, {600, 60}, {0, 1}, {0, 1}},
                                  Palette::kTitleSize, Palette::kText, true);
  title->SetAlignment(engine::Text::Alignment::Left);
  UIMenuButton* synthesize =
      ui::Button(*node, "buttonSynthesize", LanguageData::LoadStr("synthesize"),
                 Place{{-40, -20}, {260, 90}, {1, 1}, {1, 1}}, Look::Red);
  engine::Image* dot = ui::Badge(synthesize->GetTransform(), 0, {120, 36});
  // The badge is made for a number; its first child has to be the label, whose text is replaced by
  // a plain "!".
  dot->GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::Text>()->SetText("!");
  dot->GetGameObject().SetActive(false);
  UIMenuButton* info =
      ui::Button(*node, "buttonInfo", "?", Place{{-40, -20}, {90, 90}, {1, 1}, {1, 1}}, Look::Blue);
  // Shares its corner with the synthesize button, so the two are not meant to show together. The
  // list starts with the synthesize button.
  info->GetGameObject().SetActive(false);
  // Centred 30 above the list's top edge: being 70 tall, it reaches from 5 below that edge to 65
  // above it.
  engine::RectTransform* move =
      ui::Node(*node, "buttonMove", Place{{0, 30}, {120, 70}, {0.5f, 1}, {0.5f, 0.5f}});
  AddImage(move->GetGameObject(), "UI/costume/arrow", true);
  // The view is 900 - 150 = 750 tall and starts 20 from the bottom, which leaves 130 at the top
  // for the title and the buttons.
  ui::List grid =
      ui::ListView(*node, "list", Place{{0, 20}, {1000, kListHeight - 150}, {0.5f, 0}, {0.5f, 0}});
  // The grid's cells are placed from the content's upper-left corner.
  grid.content->SetPivot({0, 1});
  // Set after the pivot, because the position is measured to the pivot and would otherwise mean
  // another point of the content.
  grid.content->SetAnchoredPosition({0, 0});
  auto* list = node->GetGameObject().AddComponent<UICostumeList>();
  list->title = title;
  list->buttonSynthesize = synthesize;
  list->buttonInfo = info;
  list->buttonMove = move->GetGameObject().AddComponent<UIMenuButton>();
  return list;
}

}  // namespace

namespace {

void RegisterTemplates() {
  RegisterPictures();
  // Both entry points come through here, so a template that is already registered is left alone.
  if (!engine::Assets::HasTemplate(UICostumeList::kCellTemplate)) {
    engine::Assets::RegisterTemplate<StageTemplates::Builder>(UICostumeList::kCellTemplate,
                                                              BuildCostumeCell);
  }
  if (!engine::Assets::HasTemplate(PopupCostume::kAbilityTemplate)) {
    engine::Assets::RegisterTemplate<StageTemplates::Builder>(PopupCostume::kAbilityTemplate,
                                                              BuildAbilityRow);
  }
}

}  // namespace

// Works without the wardrobe being built. The page is returned hidden, and the caller shows it
// once it has its costume.
engine::GameObject* BuildCostumeInfoPopup(Transform& parent) {
  RegisterTemplates();
  return &BuildEquipInfo(parent, Costume_Popup_Type::costume_info, "costumeInfoPopup")
              ->GetGameObject();
}

UICostume* BuildUICostume(Transform& screens) {
  RegisterTemplates();
  engine::RectTransform* root = ui::Node(screens, "UICostume");
  // Built hidden: every part of the screen wakes at its first showing, once its references
  // are set, and the screen reads the save then.
  root->GetGameObject().SetActive(false);
  ui::Dim(*root);
  engine::Image* bg1 = ui::Panel(*root, "MainBg1", Place::Centre(kFrame));
  engine::Image* bg2 = ui::Inset(*root, "MainBg2", Place::Centre(kFrame));
  // The two backgrounds lie in the same place and BgPanelSet switches between them, so one of them
  // starts hidden.
  bg2->GetGameObject().SetActive(false);
  engine::RectTransform* frame = ui::Node(*root, "frame", Place::Centre(kFrame));
  ui::Header(*frame, LanguageData::LoadStr("costume"));

  engine::Image* dia = ui::Inset(*frame, "Dia", Place{{40, -150}, {280, 80}, {0, 1}, {0, 1}});
  // The icon is made before anything else in the gem box, which keeps it the first image among the
  // direct children.
  ui::GemIcon(dia->GetTransform(), Place::Left({56, 56}, 12));
  ui::Label(dia->GetTransform(), "dia", "0", Place::Left({190, 70}, 80), Palette::kBodySize,
            Palette::kText, true)
      ->SetAlignment(engine::Text::Alignment::Left);
  engine::Image* ratePanel =
      ui::Inset(*frame, "ratePanel", Place{{-40, -150}, {380, 80}, {1, 1}, {1, 1}});
  ui::Label(ratePanel->GetTransform(), "caption", LanguageData::LoadStr("increasing_profit_1"),
            Place::Left({180, 70}, 12), Palette::kSmallSize, Palette::kText, false)
      ->SetAlignment(engine::Text::Alignment::Left);
  engine::Text* rate =
      ui::Label(ratePanel->GetTransform(), "rate", "0%", Place::Left({120, 70}, 180),
                Palette::kTitleSize, Palette::kButtonGreen, true);
  // Laid exactly over the bonus text, so the particles play where the text pulses.
  engine::RectTransform* particle =
      ui::Node(ratePanel->GetTransform(), "rateParticle", Place::Left({120, 70}, 180));
  UIMenuButton* btnInfo = ui::Button(ratePanel->GetTransform(), "btnInfo", "i",
                                     Place{{-8, 0}, {64, 64}, {1, 0.5f}, {1, 0.5f}}, Look::Blue);

  // The dressed figure between the worn slots.
  engine::RectTransform* figure =
      ui::Node(*frame, "character", Place{{0, -260}, {300, 480}, {0.5f, 1}, {0.5f, 1}});
  Picture(*figure, "body", "UI/costume/character", Place::Bottom({300, 420}, 0));
  auto* dressed = figure->GetGameObject().AddComponent<CharacterCostume>();
  // Each layer lies over the ones made before it, so the tunic's front covers the tunic at the
  // same position. They stay hidden until a costume gives them a picture.
  auto layer = [&figure](std::string name, Vector2 pos) {
    engine::Image* image = Picture(*figure, std::move(name), "", Place::Centre({150, 110}, pos));
    image->GetGameObject().SetActive(false);
    return image;
  };
  dressed->costumeTunic = layer("costumeTunic", {0, -60});
  dressed->costumeTunicFront = layer("costumeTunicFront", {0, -60});
  dressed->costumeHat = layer("costumeHat", {0, 190});
  dressed->costumeAcc = layer("costumeAcc", {110, 40});

  // The order is the slot number, since slot n is read from entry n - 1. Areas are 330 tall, so
  // slot 1 ends 590 below the frame's top and slot 2 starts at 610; slot 3 stands alone on the
  // right.
  std::vector<engine::Ref<engine::GameObject>> slots = {BuildSlotArea(*frame, 1, {-360, -260}),
                                                        BuildSlotArea(*frame, 2, {-360, -610}),
                                                        BuildSlotArea(*frame, 3, {360, -430})};
  UICostumeList* list = BuildList(*frame);
  UIMenuButton* close = ui::CloseButton(*frame);

  // Made after the frame and before the pop-ups, so it dims the first and lies under the others.
  // It starts hidden and BgPanelSet shows it.
  engine::Image* panelBg = ui::Dim(*root);
  panelBg->GetGameObject().SetName("PanelBg");
  panelBg->GetGameObject().SetActive(false);
  PopupCostume* equip = BuildEquipInfo(*root);
  PopupCostume* upgrade = BuildUpgrade(*root);
  PopupCostume* refund = BuildRefund(*root);
  // The info pop-up opens these two itself and knows them by position: upgrade first, refund
  // second.
  equip->innerPopup = {upgrade, refund};
  PopupCostume* ratePopup = BuildRateInfo(*root);
  PopupCostume* synthesize = BuildSynthesize(*root, list);
  PopupCostume* synthesizeInfo = BuildSynthesizeInfo(*root);
  synthesizeInfo->costumeList = list;
  PopupCostume* result = BuildResult(*root);
  result->costumeList = list;

  // Added once all parts exist and while the root is hidden, so the screen cannot wake before the
  // assignments below are done.
  auto* screen = root->GetGameObject().AddComponent<UICostume>();
  screen->MainBg1 = &bg1->GetGameObject();
  screen->MainBg2 = &bg2->GetGameObject();
  screen->PanelBg = &panelBg->GetGameObject();
  screen->character = dressed;
  screen->btnInfo = btnInfo;
  screen->rate = rate;
  screen->rateParticle = particle->GetGameObject().AddComponent<engine::ParticleSystem>();
  screen->costumeBase = std::move(slots);
  screen->equipPopup = equip;
  screen->ratePopup = ratePopup;
  screen->resultPopup = result;
  screen->synthesizePopup = synthesize;
  screen->synthesizeInfoPopup = synthesizeInfo;
  screen->costumeList = list;
  screen->buttonClose = close;
  screen->Dia = &dia->GetGameObject();
  // Returned still hidden; showing the root for the first time is what wakes the screen.
  return screen;
}

}  // namespace game
