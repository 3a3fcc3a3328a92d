/*
 * Builds the main HUD in code: the canvas, the safe area, the HUD's regions and the full screens
 * beside them. BuildUIMain registers the pictures first, because nodes look sprites up by path as
 * they are made. It then runs one builder per region, and each stores the parts it makes in the
 * fields of the shared UIMain. The screens come after the regions, since BuildScreens uses a
 * button made by BuildSideColumn, and the stage manager, if there is one, is handed two of those
 * screens afterwards.
 */
#include "ui/hud/UIMainBuilder.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/LanguageData.h"
#include "economy/AddDataManager.h"
#include "economy/PackageDataManager.h"
#include "engine/Assets.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "stage/ObjectEffect.h"
#include "stage/StageManager.h"
#include "stage/StageTemplates.h"
#include "ui/UIMain.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/UICostume.h"
#include "ui/costume/UICostumeBuilder.h"
#include "ui/option/UIOption.h"
#include "ui/package/UIGacha.h"
#include "ui/package/UIPackageInfoDP.h"
#include "ui/package/UIPackageShop.h"
#include "ui/package/UIPackageShopBuilder.h"
#include "ui/shop/UIEfficient.h"
#include "ui/shop/UIEfficientBuilder.h"
#include "ui/shop/UIHelpShop.h"
#include "ui/shop/UIManagement.h"
#include "ui/shop/UIManagementBuilder.h"
#include "ui/shop/UISpecialShop.h"
#include "ui/shop/UISpecialShopBuilder.h"
#include "ui/special/UISpecialReward.h"
#include "ui/stage/UIStage.h"
#include "ui/stage/UIUpgrade.h"
#include "ui/stage/UIUpgradeBuilder.h"
#include "ui/stage/UIUpgradeDP.h"

namespace game {
namespace {

using engine::Color;
using engine::Transform;
using engine::Vector2;
using ui::Look;
using ui::Place;
using ui::Palette::kSmallSize;
namespace Palette = ui::Palette;

// Over the floor, under the tutorial's canvas and the message box.
constexpr int kHudCanvasOrder = 10;
// The number of offer buttons made up front; they start hidden, and their order in directPackages
// is their order from top to bottom.
constexpr int kDirectOfferSlots = 4;
constexpr int kBoostRows = 3;
constexpr Vector2 kMenuButton{180, 180};
constexpr Vector2 kSideButton{150, 150};
// The offers' column stands over the floor's left edge: narrow enough that the staff waiting
// and the guests seated nearest that edge stay in view beside it.
constexpr Vector2 kOfferButton{120, 120};
constexpr float kOfferMargin = 16;
constexpr float kOfferTop = 300;
// A step of 130 for buttons 120 high leaves a gap of 10. From kOfferTop the four slots sit at 300,
// 170, 40 and -90, measured from the middle of the left edge.
constexpr float kOfferStep = 130;
// The right column stands over the main character's place and the seats nearest the right
// wall: as narrow as its captions allow and close to the edge, so that those stay in view.
constexpr Vector2 kRightButton{130, 150};
constexpr float kRightMargin = 10;

// The HUD's pictures: a shape with a mark where the HUD has one, and the pictures its refresh
// puts on buttons (offers, bags, boost items), registered once per asset set.
void Shape(std::string path, Vector2 size, engine::SpriteShape::Kind kind, Color fill,
           std::string glyph) {
  // The first sprite registered under a path wins. This makes a second build of the HUD harmless,
  // and it also means that a later call with another glyph or fill for the same path changes
  // nothing.
  if (engine::Assets::LoadSprite(path)) return;
  engine::Sprite sprite;
  sprite.path = std::move(path);
  sprite.width = static_cast<int>(size.x);
  sprite.height = static_cast<int>(size.y);
  sprite.shape.kind = kind;
  sprite.shape.fill = fill;
  // Only the rounded rectangle has corners to round; a circle gets 0.
  sprite.shape.cornerRadius = kind == engine::SpriteShape::Kind::RoundedRect ? 24 : 0;
  sprite.shape.outline = Palette::kBorder;
  sprite.shape.glyph = std::move(glyph);
  engine::Assets::RegisterSprite(std::move(sprite));
}

void Mark(std::string path, std::string glyph, Color fill = Palette::kButtonBlue) {
  Shape(std::move(path), {96, 96}, engine::SpriteShape::Kind::Circle, fill, std::move(glyph));
}

void Card(std::string path, std::string glyph, Color fill) {
  Shape(std::move(path), {120, 120}, engine::SpriteShape::Kind::RoundedRect, fill,
        std::move(glyph));
}

// An offer's picture tells what its package mainly gives, so that offers side by side can be
// told apart: a daily deal, else the first of its rewards in this order (gems before bags, so
// that a bundle does not pass for the bag slot beneath it).
struct OfferLook {
  const char* glyph;
  Color fill;
};
OfferLook OfferLookOf(const PackageDataManager& packages, const Package_Data& package) {
  // Tested before the rewards, so a daily package keeps the daily look even when it also holds a
  // costume or gems.
  if (package.page_os_share == static_cast<int>(PackagePage::daily)) {
    return {"\u21BB", Palette::kHeader};
  }
  // The order of this table is the priority, so moving a row changes the picture of any package
  // that has several kinds of reward.
  static constexpr std::pair<int, OfferLook> kByReward[] = {
      {PackageDataManager::kRewardCostume, {"\u2702", Palette::kHeader}},
      {PackageDataManager::kRewardAdSkip, {"\u2298", Palette::kButtonRed}},
      {PackageDataManager::kRewardBase, {"x2", Palette::kButtonGreen}},
      {PackageDataManager::kRewardPass, {"\u2691", Palette::kButtonBlue}},
      {PackageDataManager::kRewardGem, {"\u25C6", Palette::kGem}},
      {PackageDataManager::kRewardBag, {"\u2709", Palette::kButtonYellow}},
  };
  // Fetched once and kept, because the loop below goes through the lines again for each reward
  // type.
  const std::vector<Package_list> lines = packages.GetPackageReward(package.package_box);
  // The table is the outer loop, so its order decides and not the order of the package's lines. A
  // package listing a bag first and gems second is asked about gems before bags, and so gets the
  // gem look.
  for (const auto& [type, look] : kByReward) {
    for (const Package_list& line : lines) {
      if (line.type == type) return look;
    }
  }
  // Reached when no line has a type from the table, which includes a package without any lines.
  return {"\u2605", Palette::kButtonRed};
}

void RegisterHudSprites() {
  Palette::RegisterAssets();
  const Color orange = Palette::kHeader;
  Mark("UI/main_toy", "\u265E");
  Mark("UI/main_costume", "\u2702");
  Mark("UI/main_upgrade", "\u25B2", Palette::kButtonGreen);
  Mark("UI/main_map", "\u2691");
  Mark("UI/main_option", "\u2699", Palette::kButtonGray);
  Mark("UI/main_shop", "\u2605", Palette::kButtonRed);
  Mark("UI/main_special_shop", "%", Palette::kButtonRed);
  Mark("UI/main_efficient", "\u26A1", orange);
  Mark("UI/main_gift", "\u2605", Palette::kButtonGreen);
  Mark("UI/main_last", "\u2691", Palette::kButtonRed);
  Mark("UI/main_boost", "\u25B6", Palette::kButtonGreen);
  Mark("UI/main_ad", "AD", Palette::kButtonRed);
  Mark("UI/main_infinity", "\u221E", Palette::kButtonGreen);
  Mark("UI/main_arrow", "\u25BC", Palette::kButtonGray);
  Mark("UI/help_1", "\u263A", Palette::kButtonGray);
  Mark("UI/help_2", "\u263A", orange);
  Mark("UI/main_carrier_money", "$", Palette::kMoney);
  Mark("UI/main_carrier_gem", "\u25C6", Palette::kGem);
  Mark("UI/main_toy_mark", "\u265E", orange);
  // Makes shopping_icon_1 to shopping_icon_4; the bag button in BuildSideColumn starts with the
  // first of them.
  for (int type = 1; type <= 4; ++type) {
    Card("UI/costume/shopping_icon_" + std::to_string(type), "\u2709", Palette::kButtonBlue);
  }
  Card("UI/costume/shopping_icon_ad", "AD", Palette::kButtonRed);
  // Makes reward_type_1 to reward_type_6; the special reward button starts with reward_type_1, so
  // that path has to exist before the button is built.
  for (int type = 1; type <= 6; ++type) {
    Card("Popup/reward_type_" + std::to_string(type), "\u2605", Palette::kButtonYellow);
  }
  PackageDataManager* packages = PackageDataManager::getInstance();
  // When two packages name the same icon_image, the one earlier in the list decides the look,
  // because Shape leaves a registered path alone.
  for (const Package_Data& package : packages->listPackageData) {
    const OfferLook look = OfferLookOf(*packages, package);
    Card("UI/package/icon/" + package.icon_image, look.glyph, look.fill);
  }
  // This manager may not exist yet; the boost pictures are then left out and the rest of the HUD
  // is still built.
  if (AddDataManager* boosts = AddDataManager::CheckInstance()) {
    for (const Efficient_Data& item : boosts->listEfficientData) {
      Mark("UI/Efficient/" + item.efficient_icon, "\u26A1", orange);
    }
  }
}

// The flying reward icon the HUD (and the stage) makes when its pool runs short.
engine::GameObject* BuildGoods(engine::World& world, Transform* parent) {
  engine::GameObject* go = world.CreateGameObjectWith<engine::RectTransform>("goods", parent);
  // The cast holds because the object was created just above with a RectTransform as its
  // transform.
  auto* rect = static_cast<engine::RectTransform*>(&go->GetTransform());
  rect->SetSizeDelta({64, 64});
  auto* image = go->AddComponent<engine::Image>();
  image->SetSprite(engine::Assets::LoadSprite(Palette::kMoneySprite));
  // The icon flies over the HUD, so it must not catch taps meant for the buttons below it.
  image->SetRaycastTarget(false);
  go->AddComponent<ObjectEffect>();
  // Handed over switched off, so a new icon stays unseen until whoever takes it switches it on.
  go->SetActive(false);
  return go;
}

engine::Image* AddImage(engine::RectTransform& rect, std::string_view sprite) {
  auto* image = rect.GetGameObject().AddComponent<engine::Image>();
  image->SetSprite(engine::Assets::LoadSprite(sprite));
  return image;
}

// A HUD button: its picture, a mark in the middle and a caption under it. With a notice the
// button's first child is a hidden red badge (the refresh shows it); a counted badge shows a
// number in its label.
struct ButtonSpec {
  std::string_view mark;
  std::string caption;
  bool notice = false;
  Look look = Look::Yellow;
};
UIMenuButton* HudButton(Transform& parent, std::string name, const Place& place,
                        const ButtonSpec& spec) {
  engine::RectTransform* rect = ui::Node(parent, std::move(name), place);
  // Looks other than yellow, green and red fall through to the blue picture, so a new look needs
  // its own branch here.
  AddImage(*rect, spec.look == Look::Yellow  ? Palette::kButtonYellowSprite
                  : spec.look == Look::Green ? Palette::kButtonGreenSprite
                  : spec.look == Look::Red   ? Palette::kButtonRedSprite
                                             : Palette::kButtonBlueSprite);
  if (spec.notice) {
    // Made before the icon and the caption and given index 0, which keeps the badge the button's
    // first child. Adding another child ahead of it would break code that finds the badge by
    // position.
    engine::Image* badge = ui::Badge(*rect, 0, {place.size.x * 0.4f, place.size.y * 0.4f});
    // Relies on ui::Badge putting its label in as the badge's first child.
    badge->GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::Text>()->SetText("!");
    badge->GetGameObject().SetActive(false);
  }
  const bool captioned = !spec.caption.empty();
  // The mark is sized from the shorter side and shrinks to leave room for a caption. A captioned
  // button of 180 by 180 gets a mark of 99, raised by 18; one of 110 by 110 without a caption gets
  // 82.5, in the centre.
  const float side = std::min(place.size.x, place.size.y) * (captioned ? 0.55f : 0.75f);
  if (!spec.mark.empty()) {
    ui::Icon(
        *rect, "icon", spec.mark,
        Place{{0, captioned ? place.size.y * 0.1f : 0}, {side, side}, {0.5f, 0.5f}, {0.5f, 0.5f}});
  }
  if (captioned) {
    ui::Label(*rect, "text", spec.caption,
              Place::Bottom({place.size.x - 8, place.size.y * 0.3f}, 4), kSmallSize,
              Palette::kTextOnButton, /*bold=*/true);
  }
  return rect->GetGameObject().AddComponent<UIMenuButton>();
}

// A full screen the HUD opens, until its own screen is built: the dimmed backdrop and a panel
// with its title, a close button, and word that it is on its way.
template <class T>
T* StandInScreen(Transform& screens, std::string name, std::string_view titleKey) {
  const ui::ScreenFrame frame =
      ui::FullScreen(screens, std::move(name), {900, 1100}, LanguageData::LoadStr(titleKey));
  engine::RectTransform* root = frame.root;
  engine::Image* panel = frame.panel;
  ui::Label(panel->GetTransform(), "ment", LanguageData::LoadStr("coming_soon"),
            Place::Centre({800, 200}));
  ui::CloseButton(panel->GetTransform())->SetCloseUI(&root->GetGameObject());
  T* screen = root->GetGameObject().template AddComponent<T>();
  root->GetGameObject().SetActive(false);
  return screen;
}

// A counter: the panel (the label's parent) with its currency icon first, then the label.
engine::Text* Counter(Transform& parent, std::string name, std::string labelName,
                      const Place& place, bool gems) {
  engine::Image* panel = ui::Panel(parent, std::move(name), place);
  // The HUD's plain panels let taps through to the floor beneath; only its buttons take them.
  panel->SetRaycastTarget(false);
  const Place iconPlace = Place::Left({76, 76}, 10);
  if (gems) {
    ui::GemIcon(panel->GetTransform(), iconPlace);
  } else {
    ui::MoneyIcon(panel->GetTransform(), iconPlace);
  }
  // The icon ends at 86 and the label starts at 96. In the gem counter, 340 wide, the label is 150
  // wide and ends at 246, which clears the plus button that starts at 254. The 190 taken off the
  // width covers both ends.
  engine::Text* label = ui::Label(panel->GetTransform(), std::move(labelName), "0",
                                  Place::Left({place.size.x - 190, place.size.y}, 96),
                                  Palette::kTitleSize, Palette::kText, /*bold=*/true);
  label->SetAlignment(engine::Text::Alignment::Left);
  return label;
}

void BuildTopBar(Transform& hud, UIMain& m) {
  m.dollar = Counter(hud, "DollarPanel", "dollar", {{30, -30}, {400, 96}, {0, 1}, {0, 1}}, false);
  m.dia = Counter(hud, "DiaPanel", "dia", {{450, -30}, {340, 96}, {0, 1}, {0, 1}}, true);
  // Counter returns only the label, so the panel is reached as its parent. Putting another node
  // between the two would hang the plus button in the wrong place.
  engine::Transform& diaPanel = *m.dia.Get()->GetTransform().Parent();
  ui::Button(diaPanel, "buttonPlus", "+", Place{{-10, 0}, {76, 76}, {1, 0.5f}, {1, 0.5f}});
  m.Option = HudButton(hud, "Option", {{-30, -30}, {110, 110}, {1, 1}, {1, 1}},
                       {"UI/main_option", "", false, Look::Blue});
  // Sits 10 below the money counter, which ends at -126, and stays hidden and empty until there is
  // a text to show.
  m.priceM = ui::Label(hud, "priceM", "", {{30, -136}, {200, 56}, {0, 1}, {0, 1}},
                       Palette::kTitleSize, Palette::kButtonGreen, /*bold=*/true);
  m.priceM.Get()->SetAlignment(engine::Text::Alignment::Left);
  m.priceM.Get()->GetGameObject().SetActive(false);

  engine::Image* goalPanel =
      ui::Panel(hud, "GoalPanel", {{0, -200}, {700, 150}, {0.5f, 1}, {0.5f, 1}});
  goalPanel->SetRaycastTarget(false);
  engine::Transform& goal = goalPanel->GetTransform();
  // Shifted left by 70 to make room for the button on the right. In the panel of 700 the label
  // covers 20 to 540 and the button 560 to 680; the gauge below uses the same shift.
  m.stageName = ui::Label(goal, "stageName", "", Place::Top({520, 60}, 12, -70), Palette::kBodySize,
                          Palette::kText, /*bold=*/true);
  m.energy = ui::Gauge(goal, "energy", Place{{-70, 24}, {520, 40}, {0.5f, 0}, {0.5f, 0}}, 0);
  m.Gift = HudButton(goal, "Gift", Place{{-20, 0}, {120, 120}, {1, 0.5f}, {1, 0.5f}},
                     {"UI/main_gift", "", true, Look::Green});
  // Takes exactly the same place as the Gift button, so only one of the two may be visible at a
  // time; this one starts hidden.
  m.LastStage = HudButton(goal, "LastStage", Place{{-20, 0}, {120, 120}, {1, 0.5f}, {1, 0.5f}},
                          {"UI/main_last", "", false, Look::Red});
  m.LastStage.Get()->GetGameObject().SetActive(false);
}

void BuildMenuRow(Transform& hud, UIMain& m) {
  // Holding a pointer to the UIMain field lets one loop both build a button and store it where it
  // belongs.
  struct Entry {
    engine::Ref<UIMenuButton> UIMain::*field;
    const char* name;
    std::string_view mark;
    const char* key;
    bool notice;
  };
  const Entry entries[] = {
      {&UIMain::Toy, "Toy", "UI/main_toy", "toy", false},
      {&UIMain::Costume, "Costume", "UI/main_costume", "costume", false},
      {&UIMain::Upgrade, "Upgrade", "UI/main_upgrade", "upgrade", true},
      {&UIMain::StageInfo, "StageInfo", "UI/main_map", "stage_map", false},
      {&UIMain::packageShop, "packageShop", "UI/main_shop", "package", false},
  };
  const float step = 200;
  // Two steps left of the centre, which centres exactly five buttons: -400, -200, 0, 200 and 400,
  // with gaps of 20 between widths of 180. A sixth entry would need another start and a smaller
  // step.
  float x = -step * 2;
  for (const Entry& e : entries) {
    m.*(e.field) = HudButton(hud, e.name, Place::Bottom(kMenuButton, 40, x),
                             {e.mark, LanguageData::LoadStr(e.key), e.notice, Look::Yellow});
    x += step;
  }
}

void BuildSideColumn(Transform& hud, UIMain& m) {
  // Right: the ad boost, the boost shop, the help character, the special reward.
  const Vector2 anchor{1, 0.5f};
  // The right column goes down in steps of 190, from 420 to -340, which leaves 40 between buttons
  // 150 high. That space is used by the labels placed just outside this button.
  m.Boost = HudButton(hud, "Boost", {{-kRightMargin, 420}, kRightButton, anchor, {1, 0.5f}},
                      {"UI/main_boost", "", false, Look::Green});
  engine::Transform& boost = m.Boost.Get()->GetTransform();
  m.BoostAd = ui::Icon(boost, "BoostAd", "UI/main_ad",
                       Place{{0, -40}, {90, 60}, {0.5f, 0.5f}, {0.5f, 0.5f}});
  ui::Label(m.BoostAd.Get()->GetTransform(), "ad", "", Place::Fill(), kSmallSize);
  // The negative offset puts the remaining time below the button's edge, and the price further
  // down is likewise put above it, so neither covers the icon inside.
  m.BoostRemainT = ui::Label(boost, "BoostRemainT", "", Place::Bottom({kRightButton.x, 40}, -44),
                             kSmallSize, Palette::kText, /*bold=*/true);
  m.BoostRemainT.Get()->GetGameObject().SetActive(false);
  m.BoostPriceM = ui::Label(boost, "BoostPriceM", "", Place::Top({kRightButton.x, 40}, -40),
                            kSmallSize, Palette::kButtonGreen, /*bold=*/true);
  m.efficient =
      HudButton(hud, "efficient", {{-kRightMargin, 230}, kRightButton, anchor, {1, 0.5f}},
                {"UI/main_efficient", LanguageData::LoadStr("efficient"), false, Look::Blue});
  m.helpBoss = HudButton(hud, "helpBoss", {{-kRightMargin, 40}, kRightButton, anchor, {1, 0.5f}},
                         {"UI/help_1", LanguageData::LoadStr("help"), false, Look::Blue});
  m.specialReward =
      HudButton(hud, "specialReward", {{-kRightMargin, -150}, kRightButton, anchor, {1, 0.5f}},
                {"Popup/reward_type_1", "", false, Look::Yellow});
  engine::Transform& special = m.specialReward.Get()->GetTransform();
  ui::Node(special, "particle", Place::Fill())
      ->GetGameObject()
      .AddComponent<engine::ParticleSystem>();
  ui::Gauge(special, "gauge", Place::Bottom({kRightButton.x - 20, 20}, 8), 1);
  // Hidden at first, but its place at -150 stays reserved: the special shop below has a fixed
  // position and does not move up.
  m.specialReward.Get()->GetGameObject().SetActive(false);
  m.specialShop =
      HudButton(hud, "specialShop", {{-kRightMargin, -340}, kRightButton, anchor, {1, 0.5f}},
                {"UI/main_special_shop", LanguageData::LoadStr("special_shop"), false, Look::Red});

  // Left: the direct offers with the bag slot after them.
  for (int i = 0; i < kDirectOfferSlots; ++i) {
    // Built by hand instead of with HudButton, because these slots have no mark and their caption
    // starts hidden. The picture, badge and text are neutral until an offer is put in.
    engine::RectTransform* rect =
        ui::Node(hud, "directPackage_" + std::to_string(i),
                 Place{{kOfferMargin, kOfferTop - kOfferStep * static_cast<float>(i)},
                       kOfferButton,
                       {0, 0.5f},
                       {0, 0.5f}});
    AddImage(*rect, Palette::kButtonRedSprite);
    ui::Badge(*rect, 0, {kOfferButton.x * 0.4f, kOfferButton.y * 0.4f});
    ui::Label(*rect, "text", "", Place::Bottom({kOfferButton.x - 10, 40}, 6), kSmallSize,
              Palette::kTextOnButton, true)
        ->GetGameObject()
        .SetActive(false);
    auto* button = rect->GetGameObject().AddComponent<UIMenuButton>();
    // The index in this list equals i, so entry 0 is the top slot.
    m.directPackages.emplace_back(button);
    rect->GetGameObject().SetActive(false);
  }
  // The bag button, with its caption, in the top corner beside the goal panel, above the
  // floor's first workbenches.
  m.shoppingBag = HudButton(
      hud, "shoppingBag", {{20, -200}, kSideButton, {0, 1}, {0, 1}},
      {"UI/costume/shopping_icon_1", LanguageData::LoadStr("shopping_bag"), false, Look::Blue});

  // The running-boost list over the menu row: a panel whose height follows its rows, the fold
  // arrow on top.
  engine::RectTransform* holder =
      ui::Node(hud, "EfficientHolder", Place{{40, 260}, {240, 0}, {0, 0}, {0, 0}});
  // The pivot lies on the bottom edge, so the panel grows upwards when it gets a height. The arrow
  // is anchored to the top edge and rises with it.
  engine::Image* panel =
      ui::Inset(*holder, "EfficientPanel", Place{{0, 115}, {240, 0}, {0.5f, 0}, {0.5f, 0}});
  engine::RectTransform* pool = ui::Node(panel->GetTransform(), "efficientPool", Place::Fill());
  for (int i = 0; i < kBoostRows; ++i) {
    // The rows hang from the top edge, row i lying i row heights below it, so filling them from
    // the first one leaves no hole at the top.
    engine::RectTransform* row =
        ui::Node(*pool, "row_" + std::to_string(i),
                 Place{{0, -UIMain::kBoostRowHeight * static_cast<float>(i)},
                       {240, UIMain::kBoostRowHeight},
                       {0.5f, 1},
                       {0.5f, 1}});
    ui::Icon(*row, "icon", "UI/main_efficient", Place::Left({44, 44}, 4));
    ui::Label(*row, "time", "", Place::Left({180, 44}, 56), kSmallSize, Palette::kText, true)
        ->SetAlignment(engine::Text::Alignment::Left);
    row->GetGameObject().SetActive(false);
  }
  // Only the pool is kept in UIMain; the rows are reached as its children, which makes their order
  // and their own children part of what has to stay the same.
  m.efficientPool = &pool->GetGameObject();
  HudButton(panel->GetTransform(), "arrow", Place{{0, 30}, {70, 50}, {0.5f, 1}, {0.5f, 0}},
            {"UI/main_arrow", "", false, Look::Blue});
  // Hides the panel together with its rows and arrow, while the holder around it stays active.
  panel->GetGameObject().SetActive(false);
}

void BuildAdReward(Transform& hud, UIMain& m) {
  // Out of view at its home, slid into view by the cycle.
  engine::RectTransform* rect = ui::Node(
      hud, "AdReward",
      Place{{UIMain::kAdRewardHomeX, UIMain::kAdRewardHomeY}, {300, 130}, {1, 0.5f}, {1, 0.5f}});
  AddImage(*rect, Palette::kPanelSprite);
  ui::Icon(*rect, "icon", Palette::kMoneySprite, Place::Left({80, 80}, 16));
  ui::Label(*rect, "text", "", Place::Left({180, 80}, 104), Palette::kBodySize, Palette::kText,
            true)
      ->SetAlignment(engine::Text::Alignment::Left);
  m.AdRewardToy =
      ui::Icon(*rect, "AdRewardToy", "UI/main_toy_mark", Place::TopRight({56, 56}, {-10, -10}));
  m.AdRewardToy.Get()->GetGameObject().SetActive(false);
  // Anchored to the panel's top left corner with the pivot in its own centre, so the carrier
  // straddles that corner.
  engine::RectTransform* carrier =
      ui::Node(*rect, "AdRewardCharacter", Place{{0, 0}, {90, 90}, {0, 1}, {0.5f, 0.5f}});
  ui::Icon(*carrier, "money", "UI/main_carrier_money", Place::Fill());
  // Money and gem lie on top of each other, so just one should be on; the carrier starts with
  // money.
  ui::Icon(*carrier, "gem", "UI/main_carrier_gem", Place::Fill())->GetGameObject().SetActive(false);
  m.AdRewardCharacter = &carrier->GetGameObject();
  m.AdReward = rect->GetGameObject().AddComponent<UIMenuButton>();
}

void BuildUpgradePanel(Transform& hud, UIMain& m) {
  // The menu row ends at 220, 40 of margin plus 180 of button, so the offset of 250 leaves 30
  // between it and this panel.
  engine::Image* panel = ui::Panel(hud, "UpgradePanel", Place::Bottom({760, 130}, 250));
  panel->SetRaycastTarget(false);
  // The component sits on the panel itself, so hiding the panel at the end also hides the title
  // and the buy button that it refers to.
  auto* row = panel->GetGameObject().AddComponent<UIUpgradeDP>();
  row->title = ui::Label(panel->GetTransform(), "upgradeName", "", Place::Left({420, 100}, 24),
                         Palette::kBodySize, Palette::kText, true);
  row->title.Get()->SetAlignment(engine::Text::Alignment::Left);
  UIMenuButton* buy = ui::Button(panel->GetTransform(), "buttonBuy", "",
                                 Place{{-20, 0}, {270, 100}, {1, 0.5f}, {1, 0.5f}}, Look::Green);
  ui::MoneyIcon(buy->GetTransform(), Place::Left({50, 50}, 12));
  row->button = buy;
  m.upgradePanel = row;
  panel->GetGameObject().SetActive(false);
}

void BuildScreens(Transform& screens, UIMain& m) {
  m.ToyObj = BuildUIManagement(screens);
  m.CostumeObj = BuildUICostume(screens);
  m.UpgradeObj = BuildUIUpgrade(screens);
  m.StageObj = BuildUIStage(screens);
  m.OptionObj = BuildUIOption(screens);
  m.ShoppingBagObj = BuildUIGacha(screens);
  m.HelpBossObj = BuildUIHelpShop(screens);
  m.EfficientObj = BuildUIEfficient(screens);
  m.PackageShopObj = BuildUIPackageShop(screens);
  m.SpecialShopObj = BuildUISpecialShop(screens);
  // Connects the button from BuildSideColumn with the screen made just above, so both have to
  // exist by now; calling BuildScreens earlier would find the button field still empty.
  m.specialShop.Get()->SetPurpose(&m.SpecialShopObj.Get()->GetGameObject());
  BuildUISpecialReward(screens);
}

}  // namespace

UIMain* BuildUIMain(engine::World& world) {
  RegisterHudSprites();
  // A builder registered earlier under this name is kept, and building the HUD again does not
  // register it twice.
  if (!engine::Assets::HasTemplate(StageTemplates::kGoods)) {
    engine::Assets::RegisterTemplate<StageTemplates::Builder>(StageTemplates::kGoods, BuildGoods);
  }
  engine::Canvas* canvas = ui::ScreenCanvas(world, "MainCanvas", kHudCanvasOrder);
  engine::RectTransform* safe = ui::Node(canvas->GetTransform(), "SafeArea");
  engine::RectTransform* hudRect = ui::Node(*safe, "UIMain");
  // Its wake step only registers it; the set-up at its first frame finds the tree built.
  auto* hud = hudRect->GetGameObject().AddComponent<UIMain>();
  BuildTopBar(*hudRect, *hud);
  BuildMenuRow(*hudRect, *hud);
  BuildSideColumn(*hudRect, *hud);
  BuildUpgradePanel(*hudRect, *hud);
  BuildAdReward(*hudRect, *hud);
  hud->effects = &ui::Node(*hudRect, "effects")->GetTransform();
  // The screens hang beside the HUD node under the safe area, not inside it, so switching the HUD
  // node off does not take an open screen with it.
  BuildScreens(*ui::Node(*safe, "Screens"), *hud);
  // The HUD can be built without a stage manager, and this step is then skipped. It has to follow
  // BuildScreens, which fills the two fields copied here.
  if (StageManager* stage = StageManager::CheckInstance()) {
    stage->gachaUI = hud->ShoppingBagObj;
    stage->optionUI = hud->OptionObj;
  }
  UIBase::ApplySafeArea(canvas->GetTransform());
  return hud;
}

}  // namespace game
