/*
 * Builds the package shop as a tree of UI nodes: a hidden screen with a scrolling list of three
 * sections (bags, special packages, gems), an odds pop-up over it and a separate package info
 * host. BuildUIPackageShop drives the work: sprites and the banner template are registered first,
 * then one helper per section makes its nodes. A helper creates the children, adds the component
 * that runs them and fills in its references, so the labels left blank here are for those
 * components to set. Later siblings lie over earlier ones, which makes the order of the calls part
 * of the layout.
 */
#include "ui/package/UIPackageShopBuilder.h"

#include <string>
#include <vector>

#include "data/LanguageData.h"
#include "economy/CostumeDataManager.h"
#include "economy/PackageDataManager.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "stage/StageManager.h"
#include "stage/StageTemplates.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/package/CustomScrollRect.h"
#include "ui/package/UIGemPackage.h"
#include "ui/package/UIGemPackageDP.h"
#include "ui/package/UIPackageInfo.h"
#include "ui/package/UIPackageRewardDP.h"
#include "ui/package/UIPackageShop.h"
#include "ui/package/UIShoppingBag.h"
#include "ui/package/UIShoppingBagDP.h"
#include "ui/package/UIShoppingBagInfo.h"
#include "ui/package/UIShoppingBagInfoDP.h"
#include "ui/package/UISpecialPackage.h"
#include "ui/package/UISpecialPackageDP.h"

namespace game {
namespace {

using engine::Vector2;
using Kind = engine::SpriteShape::Kind;
using ui::Look;
using ui::Place;
namespace Palette = ui::Palette;

constexpr Vector2 kPanelSize{1040, 1820};
constexpr Vector2 kBannerSize{980, 190};
constexpr float kGemSectionHeight = 580;
// BuildGemSection centres the row with an offset of (i - 1), which fits three cells; another count
// needs a new formula there.
constexpr int kGemCells = 3;
// The dots are made once and hidden, so this is how many exist to be switched on.
constexpr int kDots = 10;

// Ties sprite paths to plain drawn shapes with a size, a colour and sometimes a glyph. It has to
// run before the nodes are built, because the helpers name these sprites by path alone.
void RegisterSprites() {
  Palette::RegisterMark("UI/package/ui_img_shop_back", {150, 150}, Kind::RoundedRect,
                        Palette::kPanelInset);
  Palette::RegisterMark("UI/package/icon/dp_icon_9", {110, 110}, Kind::Circle, Palette::kButtonRed,
                        "AD");
  Palette::RegisterMark("UI/package/icon/dp_icon_10", {110, 110}, Kind::Circle, Palette::kMoney,
                        "\u00D72");
  Palette::RegisterMark("UI/package/pass_img", {110, 110}, Kind::RoundedRect, Palette::kHeader,
                        "\u2691");
  Palette::RegisterMark("UI/package/sale_tag", {120, 56}, Kind::RoundedRect, Palette::kButtonRed);
  Palette::RegisterMark("UI/package/sale_mark", {34, 34}, Kind::Circle, Palette::kButtonYellow,
                        "\u2605");
  Palette::RegisterMark("UI/package/multi_tag", {110, 60}, Kind::RoundedRect, Palette::kButtonRed,
                        "\u00D72");
  // One entry per package in the list at this moment, so a package added after the shop is built
  // gets no banner shape from here. Packages that share a banner_image register the same path
  // again.
  for (const Package_Data& p : PackageDataManager::getInstance()->listPackageData) {
    Palette::RegisterMark("UI/package/banner/" + p.banner_image, {980, 190}, Kind::RoundedRect,
                          Palette::kButtonYellow);
  }
  // Grade 2, for example, gives back_grade_2, type_grade_2 and sub_grade_2. The reward cell starts
  // out with the grade 1 badges as placeholders, and its component can pick another grade by path.
  for (int grade = 1; grade <= 6; ++grade) {
    const std::string g = std::to_string(grade);
    Palette::RegisterMark("UI/costume/back_grade_" + g, {150, 150}, Kind::RoundedRect,
                          Palette::kPanelInset);
    Palette::RegisterMark("UI/costume/type_grade_" + g, {44, 44}, Kind::Circle,
                          Palette::kButtonBlue);
    Palette::RegisterMark("UI/costume/sub_grade_" + g, {44, 44}, Kind::Circle, Palette::kButtonRed);
  }
  Palette::RegisterMark("UI/ui_icon_ads", {56, 56}, Kind::Circle, Palette::kButtonRed, "AD");
  for (int slot = 1; slot <= 3; ++slot) {
    Palette::RegisterMark("UI/costume/icon_type_" + std::to_string(slot), {30, 30}, Kind::Circle,
                          Palette::kPanel);
  }
}

// A section of the shop's content: across the whole width, hung from the top.
engine::RectTransform* Section(engine::Transform& content, std::string name, float height) {
  engine::RectTransform* section = ui::Node(content, std::move(name));
  // The anchors span the parent's full width, so the 0 in the size delta means "as wide as the
  // parent" and only the height is a real size. With the pivot at the top centre, a taller section
  // grows downwards.
  section->SetAnchors({0, 1}, {1, 1});
  section->SetPivot({0.5f, 1});
  section->SetSizeDelta({0, height});
  // Each section starts at offset 0, and nothing in this builder stacks them. Their final places
  // in the list have to be set elsewhere.
  section->SetAnchoredPosition({0, 0});
  return section;
}

// A reward cell: frame, picture, caption and the costume's badges; a tap opens the reward's
// info.
engine::GameObject* RewardCell(engine::Transform& parent, std::string name, const Place& place) {
  engine::RectTransform* cell = ui::Node(parent, std::move(name), place);
  // A fully transparent image across the whole cell. The frame and the picture are switched off as
  // raycast targets below, so the tap lands on this image and reaches the button on the same
  // object.
  auto* own = cell->GetGameObject().AddComponent<engine::Image>();
  own->SetColor({1, 1, 1, 0});
  // The cell is taken to be square, with its side read from the height. A side of 170 gives a
  // picture of 102 raised by 13.6 and a caption strip 51 high; a side of 100 gives 60, 8 and 30.
  const float side = place.size.y;
  engine::Image* bg = ui::Icon(*cell, "bg", "UI/package/ui_img_shop_back", Place::Fill());
  bg->SetRaycastTarget(false);
  engine::Image* icon = ui::Icon(*cell, "icon", Palette::kShopGemSprite,
                                 Place::Centre({side * 0.6f, side * 0.6f}, {0, side * 0.08f}));
  icon->SetRaycastTarget(false);
  engine::Text* explain = ui::Label(*cell, "explain", "", Place::Bottom({side, side * 0.3f}, 0),
                                    Palette::kSmallSize, Palette::kText, true);
  // Both badges start hidden, since a reward need not be a costume. This one sits 4 units inside
  // the top left corner and carries the slot icon as its child, so hiding the badge hides the slot
  // too; the sub-grade badge mirrors it at the top right.
  engine::Image* equip = ui::Icon(*cell, "equipType", "UI/costume/type_grade_1",
                                  Place{{4, -4}, {44, 44}, {0, 1}, {0, 1}});
  ui::Icon(equip->GetTransform(), "slot", "UI/costume/icon_type_1", Place::Centre({30, 30}));
  equip->GetGameObject().SetActive(false);
  engine::Image* sub = ui::Icon(*cell, "subGrade", "UI/costume/sub_grade_1",
                                Place{{-4, -4}, {44, 44}, {1, 1}, {1, 1}});
  ui::Label(sub->GetTransform(), "text", "", Place::Fill(), Palette::kSmallSize,
            Palette::kTextOnButton, true);
  sub->GetGameObject().SetActive(false);
  // The component gets direct references to the parts, so it does not depend on their names or
  // child order. The slot icon and the sub-grade text have no field of their own and are reached
  // through their badges.
  auto* dp = cell->GetGameObject().AddComponent<UIPackageRewardDP>();
  dp->bg = bg;
  dp->icon = icon;
  dp->explain = explain;
  dp->equipType = equip;
  dp->subGrade = sub;
  cell->GetGameObject().AddComponent<UIMenuButton>();
  return &cell->GetGameObject();
}

// The discount tag: its label, and the alternative look as its second child.
engine::Text* DiscountTag(engine::Transform& parent, const Place& place) {
  // Child order matters here: the label is made first and the alternative mark second. Only the
  // label is returned, so code that wants the tag or the mark has to go through the label's
  // parent.
  engine::Image* tag = ui::Icon(parent, "discountTag", "UI/package/sale_tag", place);
  engine::Text* per = ui::Label(tag->GetTransform(), "discountPer", "", Place::Fill(),
                                Palette::kSmallSize, Palette::kTextOnButton, true);
  // The alternative look marks the tag's corner, clear of its text.
  engine::Image* alt = ui::Icon(tag->GetTransform(), "saleTag", "UI/package/sale_mark",
                                Place{{0, 0}, {34, 34}, {0, 1}, {0.5f, 0.5f}});
  alt->GetGameObject().SetActive(false);
  return per;
}

// Fills a cell with a special package's parts, for both the large main offer and a carousel
// banner. With `main` set, the picture takes the top 300 units and the rewards go below it;
// otherwise the picture fills the cell and the rewards lie on top. The picture is made first so
// that it stays behind the rest. The caller owns the cell and supplies its background.
UISpecialPackageDP* FillSpecial(engine::Transform& cell, Vector2 size, int rewardCells,
                                float rewardSide, bool main) {
  engine::Image* banner =
      ui::Icon(cell, "banner", "", main ? Place::Top({size.x, 300}, 0) : Place::Fill());
  if (banner != nullptr) {
    banner->GetGameObject().SetActive(true);
    banner->SetRaycastTarget(false);
  }
  engine::Text* title =
      ui::Label(cell, "title", "", Place{{24, -14}, {560, 56}, {0, 1}, {0, 1}},
                main ? Palette::kTitleSize : Palette::kBodySize, Palette::kText, true);
  title->SetAlignment(engine::Text::Alignment::Left);
  std::vector<engine::Ref<engine::GameObject>> dps;
  // The main row starts at 330, clear of the 300-high picture; the banner row starts at 70, just
  // under the title, which ends at 14 + 56.
  const float rowY = main ? 330 : 70;
  for (int i = 0; i < rewardCells; ++i) {
    // Cells run from the left with a gap of 14. The main offer's four cells of 170 start at 40,
    // 224, 408 and 592; a banner's three cells of 100 start at 24, 138 and 252 and end at 352,
    // well short of the buy button at 690.
    const float x = (main ? 40 : 24) + static_cast<float>(i) * (rewardSide + 14);
    dps.emplace_back(RewardCell(cell, "DP_" + std::to_string(i),
                                Place{{x, -rowY}, {rewardSide, rewardSide}, {0, 1}, {0, 1}}));
  }
  engine::Text* per = DiscountTag(cell, Place{{-14, -14}, {120, 56}, {1, 1}, {1, 1}});
  UIMenuButton* buy =
      ui::Button(cell, "buttonBuy", "", Place{{-20, 16}, {270, 90}, {1, 0}, {1, 0}}, Look::Green);
  // The old price sits right above the buy button: the button reaches 16 + 90 = 106 from the
  // bottom and this label starts at 110.
  engine::Text* struck =
      ui::Label(cell, "discountPrice", "", Place{{-20, 110}, {270, 44}, {1, 0}, {1, 0}},
                Palette::kSmallSize, Palette::kText);
  auto* dp = cell.GetGameObject().AddComponent<UISpecialPackageDP>();
  dp->title = title;
  dp->buttonBuy = buy;
  dp->DPs = std::move(dps);
  dp->banner = banner;
  dp->discountPrice = struck;
  dp->discountPer = per;
  return dp;
}

// The template for one carousel entry, registered under UISpecialPackage::kBannerTemplate and run
// each time a banner is made from it. The signature is fixed by that registration, which is why
// the world is taken but not used. Without a parent nothing is built and null is returned.
engine::GameObject* BuildBanner(engine::World& /*world*/, engine::Transform* parent) {
  if (parent == nullptr) return nullptr;
  engine::RectTransform* row = ui::Row(*parent, "banner_pre", kBannerSize, ui::RowKind::Horizontal);
  engine::Image* back = ui::Inset(*row, "back", Place::Fill());
  back->SetRaycastTarget(false);
  FillSpecial(*row, kBannerSize, 3, 100, false);
  return &row->GetGameObject();
}

// Lays out the special packages in two parts: the main offer hangs from the top of the section,
// while the carousel and its dots are fixed to the bottom. A change of
// UIPackageShop::kSpecialHeight therefore moves the two parts closer together or further apart. No
// banners are made here; they come from the template.
UISpecialPackage* BuildSpecialSection(engine::Transform& content) {
  engine::RectTransform* section =
      Section(content, "UISpecialPackage", UIPackageShop::kSpecialHeight);
  engine::RectTransform* top = ui::Node(*section, "mainParent");
  top->SetAnchors({0, 1}, {1, 1});
  top->SetPivot({0.5f, 1});
  top->SetSizeDelta({0, 760});
  engine::Text* title = ui::Label(*top, "title", "", Place::Top({900, 80}, 0), Palette::kTitleSize,
                                  Palette::kText, true);
  // Starts at 90, below the 80-high title, and ends at 750, inside the 760 given to the top part.
  engine::Image* mainBack = ui::Panel(*top, "mainDP", Place::Top({980, 660}, 90));
  UISpecialPackageDP* main = FillSpecial(mainBack->GetTransform(), {980, 660}, 4, 170, true);

  // The factory makes the list scroll through a CustomScrollRect. The list is 206 high to hold
  // banners of 190, and it begins 34 above the section's bottom to leave the strip below for the
  // dots.
  ui::List carousel = ui::ListView(*section, "carousel", Place::Bottom({1000, 206}, 34), false,
                                   [](engine::GameObject& o) -> engine::ScrollRect* {
                                     return o.AddComponent<CustomScrollRect>();
                                   });
  (void)carousel;
  // The strip takes the space from 14 to 34 above the bottom, right under the carousel. Its left
  // edge is at the section's centre and its width does not follow the number of dots, so centring
  // the visible dots needs a shift of this node.
  engine::RectTransform* dots =
      ui::Node(*section, "dots", Place{{0, 14}, {40, 20}, {0.5f, 0}, {0, 0}});
  for (int i = 0; i < kDots; ++i) {
    engine::RectTransform* dot = ui::Node(*dots, "dot_" + std::to_string(i),
                                          Place{{38.0f * i, 0}, {20, 20}, {0, 0.5f}, {0, 0.5f}});
    // A dot is two squares: the outer one in the text colour and a mark inset by 3 on each side,
    // which leaves a thin ring around it. Switching the mark alone changes the look of the dot
    // while the ring stays.
    auto* ring = dot->GetGameObject().AddComponent<engine::Image>();
    ring->SetColor(Palette::kText);
    ring->SetRaycastTarget(false);
    engine::RectTransform* mark = ui::Node(*dot, "mark", Place::Fill(3));
    auto* fill = mark->GetGameObject().AddComponent<engine::Image>();
    fill->SetColor(Palette::kHeader);
    fill->SetRaycastTarget(false);
    dot->GetGameObject().SetActive(false);
  }
  auto* special = section->GetGameObject().AddComponent<UISpecialPackage>();
  special->title = title;
  special->dots = &dots->GetGameObject();
  special->mainDP = main;
  return special;
}

// Builds the row of gem packs. The cells go into listDP from left to right, so an index there is a
// position on screen. The title takes the top 80 units and the cells run from 96 to 556, within
// kGemSectionHeight.
UIGemPackage* BuildGemSection(engine::Transform& content) {
  engine::RectTransform* section = Section(content, "UIGemPackage", kGemSectionHeight);
  engine::Text* title = ui::Label(*section, "title", "", Place::Top({900, 80}, 0),
                                  Palette::kTitleSize, Palette::kText, true);
  std::vector<engine::Ref<UIGemPackageDP>> cells;
  const Vector2 size{316, 460};
  for (int i = 0; i < kGemCells; ++i) {
    // The offset is from the section's centre: with a width of 316 and a gap of 16 the three cells
    // land at -332, 0 and 332.
    const float x = (static_cast<float>(i) - 1) * (size.x + 16);
    engine::Image* cell = ui::Panel(*section, "DP_" + std::to_string(i), Place::Top(size, 96, x));
    engine::Transform& at = cell->GetTransform();
    ui::GemIcon(at, Place::Top({120, 120}, 40));
    engine::Text* base = ui::Label(at, "rewardBase", "", Place::Top({280, 60}, 170),
                                   Palette::kTitleSize, Palette::kText, true);
    engine::Text* doubled = ui::Label(at, "rewardM", "", Place::Top({280, 50}, 230),
                                      Palette::kBodySize, Palette::kButtonRed, true);
    engine::Image* tag = ui::Icon(at, "multiTag", "UI/package/multi_tag",
                                  Place{{10, -10}, {110, 60}, {0, 1}, {0, 1}});
    // The parts of a cell are stacked by fixed offsets: this box ends at 340 and the buy button
    // starts at 460 - 20 - 90 = 350. Making anything taller means moving what lies below it.
    engine::Image* box = ui::Inset(at, "remainBox", Place::Top({280, 50}, 290));
    engine::Text* remain = ui::Label(box->GetTransform(), "remainCount", "", Place::Fill(),
                                     Palette::kSmallSize, Palette::kText);
    UIMenuButton* buy = ui::Button(at, "buttonBuy", "", Place::Bottom({270, 90}, 20), Look::Blue);
    auto* dp = cell->GetGameObject().AddComponent<UIGemPackageDP>();
    dp->multiTag = tag;
    dp->rewardBase = base;
    dp->rewardM = doubled;
    dp->remainCount = remain;
    dp->buttonBuy = buy;
    cells.emplace_back(dp);
  }
  auto* gems = section->GetGameObject().AddComponent<UIGemPackage>();
  gems->title = title;
  gems->listDP = std::move(cells);
  return gems;
}

// Builds one cell per bag type, the type being the cell's index plus one. UIShoppingBag looks
// cells up as listDP[type - 1] and the icon paths count from 1 as well, so the order of this loop
// must not change.
UIShoppingBag* BuildBagSection(engine::Transform& content) {
  engine::RectTransform* section = Section(content, "UIShoppingBag", UIPackageShop::kBagHeight);
  engine::Text* title = ui::Label(*section, "title", "", Place::Top({900, 80}, 0),
                                  Palette::kTitleSize, Palette::kText, true);
  engine::RectTransform* cells = ui::Node(*section, "cells", Place::Top({1064, 603}, 100));
  std::vector<engine::Ref<UIShoppingBagDP>> list;
  const Vector2 size{316, 640};
  for (int i = 0; i < 4; ++i) {
    // Three cells to a row. The fourth wraps round to the first column (3 % 3 = 0, so x is -332)
    // and goes 660 down, one cell height of 640 plus a gap of 20.
    const float x = (static_cast<float>(i % 3) - 1) * (size.x + 16);
    engine::Image* cell =
        ui::Panel(*cells, "DP_" + std::to_string(i), Place::Top(size, i < 3 ? 0 : 660, x));
    engine::Transform& at = cell->GetTransform();
    engine::Text* name = ui::Label(at, "shopBagName", "", Place::Top({230, 56}, 24, -30),
                                   Palette::kSmallSize, Palette::kText, true);
    ui::Icon(at, "bag", "UI/costume/shopping_icon_" + std::to_string(i + 1),
             Place::Top({150, 150}, 90));
    UIMenuButton* info =
        ui::Button(at, "buttonInfo", "i", Place{{-12, -12}, {64, 64}, {1, 1}, {1, 1}}, Look::Blue);
    engine::Text* sub = ui::Label(at, "subText", "", Place::Top({290, 80}, 256),
                                  Palette::kSmallSize, Palette::kText, true);
    // Only the levelled bag has a gauge; the other cells keep null here, and SetGauge in the
    // cell's code accepts that.
    engine::Image* gauge = nullptr;
    if (i == 0) {
      engine::Image* track = ui::Inset(at, "gauge", Place::Top({270, 44}, 346));
      // The fill and the count are found later by component type among the track's children, so a
      // second image or text put before them would be picked up instead.
      ui::Gauge(track->GetTransform(), "fill", Place::Fill(4), 0);
      ui::Label(track->GetTransform(), "count", "", Place::Fill(), Palette::kSmallSize,
                Palette::kText, true);
      gauge = track;
    }
    // Shown only while the ad bag is cooling down. It sits at 120 from the bottom, just above the
    // buy button, which ends at 116.
    engine::Text* cool = ui::Label(at, "adCoolTime", "", Place::Bottom({290, 44}, 120),
                                   Palette::kSmallSize, Palette::kButtonRed, true);
    cool->GetGameObject().SetActive(false);
    UIMenuButton* buy = ui::Button(at, "buttonBuy", "", Place::Bottom({270, 96}, 20), Look::Blue);
    // The levelled bag's button shows the bag or the ad mark, the others the gem price.
    if (i == 0) {
      ui::Icon(buy->GetTransform(), "icon", "UI/costume/shopping_icon_1",
               Place::Left({56, 56}, 10));
    } else {
      ui::GemIcon(buy->GetTransform(), Place::Left({56, 56}, 10));
    }
    auto* dp = cell->GetGameObject().AddComponent<UIShoppingBagDP>();
    dp->shopBagName = name;
    dp->buttonInfo = info;
    dp->subText = sub;
    dp->gauge = gauge;
    dp->buttonBuy = buy;
    dp->adCoolTime = cool;
    list.emplace_back(dp);
    // The fourth bag is an event's; the scene keeps it off.
    if (i == 3) cell->GetGameObject().SetActive(false);
  }
  auto* bags = section->GetGameObject().AddComponent<UIShoppingBag>();
  bags->title = title;
  bags->listDP = std::move(list);
  return bags;
}

// Builds the odds pop-up, hidden, with one row for each level of the levelled bag. The backdrop
// belongs to the caller and has to be made before this pop-up, so that it dims the shop but not
// the pop-up itself; the component keeps a reference to it.
UIShoppingBagInfo* BuildOddsPopup(engine::Transform& root, engine::GameObject& backdrop) {
  engine::Image* frame = ui::Panel(root, "shoppingBagInfo", Place::Centre({1000, 1630}));
  engine::Transform& at = frame->GetTransform();
  engine::Text* title = ui::Header(at, "");
  engine::Image* explainBox = ui::Inset(at, "explain", Place::Top({930, 100}, 136));
  engine::Text* sub = ui::Label(explainBox->GetTransform(), "subText", "", Place::Fill(10),
                                Palette::kSmallSize, Palette::kText);
  ui::List list = ui::ListView(at, "list", Place::Top({930, 1302}, 250));
  constexpr int kRows = CostumeDataManager::kLastBagLevel;
  for (int i = 0; i < kRows; ++i) {
    // Rows are 124 high at a pitch of 130, which leaves a gap of 6: row 0 is at 0, row 1 at -130,
    // row 2 at -260.
    ui::Place place{{0, -static_cast<float>(i) * 130}, {930, 124}, {0.5f, 1}, {0.5f, 1}};
    BuildUIShoppingBagInfoDP(*list.content, "row_" + std::to_string(i), place);
  }
  // The rows are placed by hand, so the content's height has to be set to match, or the last rows
  // could not be scrolled into view. It uses the same pitch of 130 as the loop.
  list.content->SetSizeDelta({0, kRows * 130.0f});
  UIMenuButton* close = ui::CloseButton(at);
  frame->GetGameObject().SetActive(false);
  auto* popup = frame->GetGameObject().AddComponent<UIShoppingBagInfo>();
  popup->title = title;
  popup->buttonClose = close;
  popup->subText = sub;
  popup->infoBg = &backdrop;
  return popup;
}

// Just an empty node with its component. It is a sibling of the shop rather than a child, so
// hiding the shop does not hide it.
UIPackageInfo* BuildPackageInfo(engine::Transform& screens) {
  engine::RectTransform* root = ui::Node(screens, "UIPackageInfo");
  return root->GetGameObject().AddComponent<UIPackageInfo>();
}

}  // namespace

// Builds one row of the odds table: a level and up to six grade icons with their rates. The odds
// pop-up and the level-up pop-up both use it, so the sprites are registered here too and the row
// does not depend on RegisterSprites having run. Registering them again for each row repeats the
// same values.
UIShoppingBagInfoDP* BuildUIShoppingBagInfoDP(engine::Transform& parent, std::string name,
                                              const ui::Place& place) {
  for (int grade = 1; grade <= 4; ++grade) {
    Palette::RegisterMark("UI/costume/shop_costume" + std::to_string(grade), {76, 76},
                          Kind::RoundedRect, CostumeDataManager::GetColorByGrade(grade), "\u2605");
  }
  Palette::RegisterMark("UI/costume/sub_grade_4", {44, 44}, Kind::Circle, Palette::kButtonRed);
  engine::RectTransform* row = ui::Node(parent, std::move(name), place);
  engine::Image* bg = ui::Inset(*row, "bg", Place::Fill());
  // The highlight covers the normal background when it is switched on, and being made before the
  // level and the icons it stays behind them.
  engine::Image* focus = ui::Panel(*row, "focusBg", Place::Fill());
  focus->SetColor(Palette::kButtonYellow);
  focus->GetGameObject().SetActive(false);
  engine::Text* level = ui::Label(*row, "level", "", Place::Left({150, 80}, 20), Palette::kBodySize,
                                  Palette::kText, true);
  // A node of zero size at the row's centre, so the offsets of the icons are measured from that
  // centre.
  engine::RectTransform* icons = ui::Node(*row, "icons", Place::Centre({0, 0}));
  // All six icons start at the same spot, and this builder does not spread them out. The row's
  // component gets only their parent, so it reaches them as its children.
  for (int k = 0; k < 6; ++k) {
    engine::Image* icon = ui::Icon(*icons, "icon_" + std::to_string(k), "UI/costume/shop_costume1",
                                   Place::Centre({76, 76}, {0, 14}));
    // Hangs below the icon: with a height of 36 and an offset of -40, its top is 4 units under the
    // icon's lower edge. The icon is raised by 14 to make room for it.
    ui::Label(icon->GetTransform(), "rate", "", Place::Bottom({130, 36}, -40), Palette::kSmallSize,
              Palette::kText, true);
    engine::Image* badge = ui::Icon(icon->GetTransform(), "badge", "UI/costume/sub_grade_4",
                                    Place{{4, 4}, {40, 40}, {1, 1}, {1, 1}});
    ui::Label(badge->GetTransform(), "sub", "", Place::Fill(), Palette::kSmallSize,
              Palette::kTextOnButton, true);
    badge->GetGameObject().SetActive(false);
  }
  auto* dp = row->GetGameObject().AddComponent<UIShoppingBagInfoDP>();
  dp->bg = bg;
  dp->focusBg = focus;
  dp->level = level;
  dp->icons = &icons->GetGameObject();
  return dp;
}

// Call it once the language and package data are loaded, as the header text and the banner sprites
// are read right away. The shop comes back hidden, whether or not there is a stage manager to hand
// it to.
UIPackageShop* BuildUIPackageShop(engine::Transform& screens) {
  RegisterSprites();
  // The carousel's banners are made by name from this template, so it has to be known before the
  // special section first fills itself.
  engine::Assets::RegisterTemplate<StageTemplates::Builder>(UISpecialPackage::kBannerTemplate,
                                                            BuildBanner);
  engine::RectTransform* root = ui::Node(screens, "UIPackageShop");
  ui::Dim(*root);
  engine::Image* panel = ui::Panel(*root, "pn", Place::Centre(kPanelSize));
  engine::Transform& at = panel->GetTransform();
  ui::Header(at, LanguageData::LoadStr("package"));
  engine::Image* gemPanel = ui::Inset(at, "diaPanel", Place::Top({400, 80}, 140));
  ui::GemIcon(gemPanel->GetTransform(), Place::Left({56, 56}, 12));
  engine::Text* dia = ui::Label(gemPanel->GetTransform(), "dia", "0", Place::Left({300, 70}, 80),
                                Palette::kBodySize, Palette::kText, true);
  dia->SetAlignment(engine::Text::Alignment::Left);
  // The list is 1000 wide and runs from 236, below the gem balance, to 1816, just inside the
  // panel's height of 1820.
  ui::List list = ui::ListView(at, "list", Place::Top({kPanelSize.x - 40, 1580}, 236));

  UIShoppingBag* bags = BuildBagSection(*list.content);
  UISpecialPackage* special = BuildSpecialSection(*list.content);
  UIGemPackage* gems = BuildGemSection(*list.content);
  UIMenuButton* close = ui::CloseButton(at);
  // A second dimming layer, for the odds pop-up. It is made after the panel so that it covers the
  // shop, and before the pop-up so that it stays behind it. The new name tells it apart from the
  // layer behind the panel.
  engine::Image* infoBg = ui::Dim(*root);
  infoBg->GetGameObject().SetName("infoBg");
  infoBg->GetGameObject().SetActive(false);
  UIShoppingBagInfo* odds = BuildOddsPopup(*root, infoBg->GetGameObject());

  // The root is switched off before the component is added, so that the shop does not start up
  // while the references below are still empty.
  root->GetGameObject().SetActive(false);
  auto* shop = root->GetGameObject().AddComponent<UIPackageShop>();
  shop->uiShoppingBag = bags;
  shop->uiSpecialPackage = special;
  shop->uiGemPackage = gems;
  shop->dia = dia;
  shop->buttonClose = close;
  shop->infoBg = &infoBg->GetGameObject();
  shop->shoppingBagInfo = odds;
  UIPackageInfo* info = BuildPackageInfo(screens);
  // Where no stage manager exists, the shop is still built and returned, and the caller has to
  // hold on to it.
  if (StageManager* stage = StageManager::CheckInstance()) {
    stage->packageShop = shop;
    stage->packageInfo = info;
  }
  return shop;
}

engine::GameObject* BuildPackageRewardCell(engine::Transform& parent, std::string name,
                                           const ui::Place& place) {
  return RewardCell(parent, std::move(name), place);
}

}  // namespace game
