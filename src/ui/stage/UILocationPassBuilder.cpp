/*
 * Builds the object tree of the location pass and hands its parts to the components that drive it.
 * BuildUILocationPass registers the pictures and the cell template, then lays out the backdrop,
 * the panel with its header and list, and the track over that list. Location cells are made later
 * from the template, whereas the track's stage rows are all built here and only refilled
 * afterwards. Widgets reach their components through the fields assigned at the end of each build
 * step, so a new widget needs its field set there. The order in which siblings are added matters,
 * as it decides what is drawn on top and which child a lookup finds first.
 */
#include "ui/stage/UILocationPassBuilder.h"

#include <fmt/format.h>

#include <string>

#include "data/LanguageData.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "stage/StageTemplates.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/stage/UIInnerPass.h"
#include "ui/stage/UIInnerPassDP.h"
#include "ui/stage/UILocationPass.h"
#include "ui/stage/UILocationPassDP.h"

namespace game {
namespace {

using engine::Vector2;
using ui::Look;
using ui::Place;
namespace Palette = ui::Palette;
using Kind = engine::SpriteShape::Kind;

constexpr Vector2 kPanelSize{980, 1600};
// The track lies under the list's header, so that the header's close button stays in reach.
constexpr float kTrackTop = 128;
// Also the size at which the location pictures are registered, so that a picture fits its cell.
constexpr Vector2 kCellSize{920, 230};
constexpr Vector2 kRowSize{920, 140};
constexpr float kRowGap = 10;
// The number of rows built for a track. The list's height follows from it, and a longer track
// needs this raised.
constexpr int kStageRows = 7;
// Sizes the tint table and bounds the loops over location pictures and track backgrounds, so a
// further location needs its own tint as well.
constexpr int kLocations = 2;

// Light tints, one a location, behind the dark texts of a cell and of a track.
constexpr engine::Color kLocationTints[kLocations] = {{0.80f, 0.90f, 0.98f, 1},
                                                      {0.82f, 0.94f, 0.80f, 1}};

// The pass_on, pass_off and energy names must match the constants in UIInnerPassDP.cpp, which
// swaps these sprites by name. It runs before the track is built, as the rows there already ask
// for the lock and the unlit pictures.
void RegisterPictures() {
  // Locations count from 1 in the picture names and from 0 in the tint table.
  for (int l = 1; l <= kLocations; ++l) {
    Palette::RegisterMark(fmt::format("Map/pass_icon_{}", l), kCellSize, Kind::RoundedRect,
                          kLocationTints[l - 1]);
  }
  Palette::RegisterMark("Map/pass/pass_on", {130, 130}, Kind::Circle, Palette::kButtonYellow);
  Palette::RegisterMark("Map/pass/pass_off", {130, 130}, Kind::Circle, Palette::kButtonGray);
  Palette::RegisterMark("Map/pass/energy_on", {44, 44}, Kind::Circle, Palette::kButtonGreen,
                        "\u26A1");
  Palette::RegisterMark("Map/pass/energy_off", {44, 44}, Kind::Circle, Palette::kButtonGray,
                        "\u26A1");
  Palette::RegisterMark("Map/pass/lock", {64, 64}, Kind::Circle, Palette::kGaugeTrack, "\u2716");
}

// A price label two levels inside its box: the box, its gem and the label.
engine::Text* PriceBox(engine::Transform& parent, std::string name, const Place& place, Look look) {
  engine::RectTransform* box = ui::ButtonFace(parent, std::move(name), "", place, look);
  // The box only displays a price. With raycasts off on the face and the gem, a tap on them falls
  // through to the button on the cell's picture.
  if (auto* face = box->GetGameObject().GetComponent<engine::Image>())
    face->SetRaycastTarget(false);
  ui::GemIcon(*box, Place::Left({48, 48}, 12))->SetRaycastTarget(false);
  // This extra level is relied on: BuildLocationCell climbs two parents from the price label to
  // reach the box.
  engine::RectTransform* inner = ui::Node(*box, "inner", Place::Fill());
  // The face's own label stays empty; the price is the box's second.
  engine::Text* price = ui::Label(*inner, "price", "", Place::Centre({150, 48}, {26, 0}),
                                  Palette::kBodySize, Palette::kTextOnButton, true);
  return price;
}

// Registered as the cell template and run through Instantiate in UILocationPass::SetDP for each
// location that has no cell yet. Without a parent it returns null, which SetDP logs before it
// stops filling.
engine::GameObject* BuildLocationCell(engine::World& /*world*/, engine::Transform* parent) {
  if (parent == nullptr) return nullptr;
  engine::RectTransform* row = ui::Row(*parent, "LocationPassDP", kCellSize);
  engine::RectTransform* bgRect = ui::Node(*row, "mainBg", Place::Fill());
  auto* bg = bgRect->GetGameObject().AddComponent<engine::Image>();
  // A card until a reached location gets its own picture.
  bg->SetSprite(engine::Assets::LoadSprite(Palette::kPanelSprite));
  engine::Transform& at = *bgRect;

  engine::RectTransform* titleBox = ui::Node(at, "titleBox", Place::Top({560, 60}, 18));
  engine::Text* title =
      ui::Label(*titleBox, "title", "", Place::Fill(), Palette::kTitleSize, Palette::kText, true);

  // Grade, gauge and price boxes hang from this one node, so they can be switched together. The
  // title and the location's lock stay outside it.
  engine::RectTransform* info = ui::Node(at, "infoData", Place::Fill());
  engine::Text* grade = ui::Label(*info, "stageGrade", "", Place{{-50, -92}, {520, 44}, {0.5f, 1}},
                                  Palette::kSmallSize, Palette::kText);
  engine::RectTransform* gaugeHolder =
      ui::Node(*info, "gauge", Place{{-50, -150}, {520, 30}, {0.5f, 1}});
  engine::Image* fill = ui::Gauge(*gaugeHolder, "fill", Place::Fill(), 0);
  // The centres of the two boxes lie 86 apart (30 and -56) and each box is 72 high, which leaves a
  // gap of 14.
  engine::Text* free =
      PriceBox(*info, "freeBox", Place{{-36, 30}, {200, 72}, {1, 0.5f}, {1, 0.5f}}, Look::Green);
  engine::Text* premium = PriceBox(
      *info, "premiumBox", Place{{-36, -56}, {200, 72}, {1, 0.5f}, {1, 0.5f}}, Look::Yellow);
  // The premium box's lock, over its right end.
  engine::Transform* premiumBox = premium->GetTransform().Parent()->Parent();
  engine::Image* premiumLock = ui::Icon(*premiumBox, "premiumLock", "Map/pass/lock",
                                        Place{{0, 0}, {44, 44}, {1, 1}, {0.5f, 0.5f}});
  premiumLock->SetRaycastTarget(false);

  engine::Image* lock =
      ui::Icon(at, "iconLock", "Map/pass/lock", Place::Centre({80, 80}, {0, -40}));
  // Lets a tap on the lock reach the cell's button beneath it.
  lock->SetRaycastTarget(false);
  lock->GetGameObject().SetActive(false);

  // The button last: it finds the cell's picture when it wakes.
  bgRect->GetGameObject().AddComponent<UIMenuButton>();
  // The cell component sits on the row itself, where SetDP looks for it on the object the template
  // returns, while the button sits one level down on the picture.
  auto* cell = row->GetGameObject().AddComponent<UILocationPassDP>();
  cell->title = title;
  cell->priceFree = free;
  cell->pricePremium = premium;
  cell->stageGrade = grade;
  cell->mainBg = bg;
  cell->gauge = fill;
  cell->iconLock = lock;
  cell->premiumLock = premiumLock;
  cell->infoData = &info->GetGameObject();
  return &row->GetGameObject();
}

// One reward of a stage row: its claim button with the gem first among its children, the
// price, and the lock and check over it, which let taps through.
UIMenuButton* RewardButton(engine::Transform& row, std::string name, float x, Look look,
                           engine::Text*& price, engine::Image*& lock, engine::Image*& check) {
  engine::RectTransform* face =
      ui::ButtonFace(row, std::move(name), "", Place::Centre({300, 110}, {x, 0}), look);
  // Must be added before the lock and the check: Tint in UIInnerPassDP.cpp colours the first image
  // it finds among the button's children, which would otherwise be one of those.
  ui::GemIcon(*face, Place::Left({56, 56}, 20))->SetRaycastTarget(false);
  price = ui::Label(*face, "price", "", Place::Centre({180, 56}, {30, 0}), Palette::kBodySize,
                    Palette::kTextOnButton, true);
  // Left visible here, since UIInnerPassDP::SetDP shows or hides it on every fill.
  lock = ui::Icon(*face, "lock", "Map/pass/lock", Place{{-4, -4}, {52, 52}, {1, 1}, {1, 1}});
  lock->SetRaycastTarget(false);
  check = ui::Icon(*face, "check", Palette::kCheckMarkSprite, Place::Centre({64, 64}));
  check->SetRaycastTarget(false);
  check->GetGameObject().SetActive(false);
  return face->GetGameObject().AddComponent<UIMenuButton>();
}

UIInnerPassDP* BuildStageRow(engine::Transform& content, int index) {
  engine::RectTransform* row = ui::Row(content, fmt::format("InnerPassDP_{}", index), kRowSize);
  // Rows are placed by hand, 150 apart: row 0 at 0, row 2 at -300, row 6 at -900.
  row->SetAnchoredPosition({0, -static_cast<float>(index) * (kRowSize.y + kRowGap)});
  ui::Inset(*row, "back", Place::Fill());
  auto* dp = row->GetGameObject().AddComponent<UIInnerPassDP>();
  // Both RewardButton calls write to these three, so the free side must be stored in its fields
  // before the premium call overwrites them.
  engine::Text* price = nullptr;
  engine::Image* lock = nullptr;
  engine::Image* check = nullptr;
  // The offset of 290 to either side matches the column titles in BuildTrack. At 300 wide, a
  // button ends 140 from the row's centre, clear of the stage disc, which reaches 65.
  dp->btnFreeGet = RewardButton(*row, "btnFreeGet", -290, Look::Green, price, lock, check);
  dp->freePrice = price;
  dp->freeLock = lock;
  dp->freeCheck = check;
  // Disc, stage picture and energy mark are added in this order so that each is drawn over the one
  // before.
  engine::Image* grade =
      ui::Icon(*row, "stageGrade", "Map/pass/pass_off", Place::Centre({130, 130}));
  grade->SetRaycastTarget(false);
  // The picture named here only fills the slot until SetDP puts in the one for the row's location
  // and stage.
  engine::Image* icon = ui::Icon(*row, "stageIcon", "Map/stage_icon_1_1", Place::Centre({120, 90}));
  icon->SetRaycastTarget(false);
  engine::Image* energy =
      ui::Icon(*row, "stageEnergy", "Map/pass/energy_off", Place::Centre({44, 44}, {70, 48}));
  energy->SetRaycastTarget(false);
  dp->stageGrade = grade;
  dp->stageIcon = icon;
  dp->stageEnergy = energy;
  dp->btnPremiumGet = RewardButton(*row, "btnPremiumGet", 290, Look::Yellow, price, lock, check);
  dp->premiumPrice = price;
  dp->premiumLock = lock;
  dp->premiumCheck = check;
  return dp;
}

UIInnerPass* BuildTrack(engine::Transform& panel) {
  // Works out to a height of 1600 - 128 - 4 = 1468, and leaves the panel's border free on both
  // sides.
  const Vector2 size{kPanelSize.x - 2 * Palette::kBorder, kPanelSize.y - kTrackTop - 4};
  engine::RectTransform* root = ui::Node(panel, "UIInnerPass", Place::Top(size, kTrackTop));
  // Built hidden: a tap on a location opens it.
  root->GetGameObject().SetActive(false);
  engine::Transform& at = *root;
  // Opaque and taking touches, so the list under it is out of reach.
  ui::Panel(at, "back", Place::Fill());
  // A location finds its tint by child index, child 0 for location 1, so nothing else may be added
  // under this node.
  engine::RectTransform* backs = ui::Node(at, "locationBg", Place::Fill(12));
  for (int l = 1; l <= kLocations; ++l) {
    engine::Image* tint = ui::Inset(*backs, fmt::format("bg_{}", l), Place::Fill());
    tint->SetColor(kLocationTints[l - 1]);
    tint->GetGameObject().SetActive(false);
  }
  engine::Text* title = ui::Label(at, "title", "", Place::Top({760, 60}, 24), Palette::kTitleSize,
                                  Palette::kText, true);
  UIMenuButton* back = ui::Button(at, "buttonBack", "\u25C0",
                                  Place{{24, -16}, {88, 80}, {0, 1}, {0, 1}}, Look::Blue);
  // The column titles end 148 below the track's top, 12 above the list, which starts at 160.
  engine::Text* titleFree = ui::Label(at, "titleFree", "", Place::Top({300, 48}, 100, -290),
                                      Palette::kBodySize, Palette::kButtonGreen, true);
  engine::Text* titlePremium = ui::Label(at, "titlePremium", "", Place::Top({300, 48}, 100, 290),
                                         Palette::kBodySize, Palette::kHeader, true);
  // 7 rows of 140 and 6 gaps of 10 make 1040. From a top of 160 the list ends at 1200, and the
  // purchase button below it starts at 1302.
  const float listHeight = kStageRows * kRowSize.y + (kStageRows - 1) * kRowGap;
  ui::List list = ui::ListView(at, "list", Place::Top({kRowSize.x, listHeight}, 160));
  // The content gets its height by hand because the rows are positioned directly. It equals the
  // view's height, so all the rows fit without scrolling.
  list.content->SetSizeDelta({list.content->SizeDelta().x, listHeight});

  engine::RectTransform* buyFace =
      ui::ButtonFace(at, "buttonBuy", "", Place::Bottom({560, 130}, 36), Look::Yellow);
  // Moves the face's own label into the upper half of the button, which leaves the lower half for
  // the price. The lookup comes before the price is added, when the caption is the only label
  // there.
  if (auto* caption = buyFace->GetGameObject().GetComponentInChildren<engine::Text>(true)) {
    auto& rect = static_cast<engine::RectTransform&>(caption->GetTransform());
    rect.SetAnchors({0, 0.5f}, {1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, -4});
  }
  // Has to remain the second label under the button, as the purchase button's texts are told apart
  // by their order.
  ui::Label(*buyFace, "price", "", Place{{0, 10}, {520, 48}, {0.5f, 0}, {0.5f, 0}},
            Palette::kBodySize, Palette::kTextOnButton, true);
  UIMenuButton* buy = buyFace->GetGameObject().AddComponent<UIMenuButton>();

  // The claim's result, over the track alone.
  engine::Image* dim = ui::Dim(at);
  dim->GetGameObject().SetName("rewardBg");
  dim->GetGameObject().SetActive(false);
  engine::Image* popup = ui::Panel(at, "rewardPopup", Place::Centre({720, 560}));
  engine::Transform& p = popup->GetTransform();
  engine::Text* popupTitle = ui::Header(p, "", 110);
  engine::Text* popupSub =
      ui::Label(p, "subText", "", Place::Top({640, 56}, 140), Palette::kBodySize);
  ui::GemIcon(p, Place::Centre({96, 96}, {-90, -10}));
  engine::Text* popupPrice = ui::Label(p, "price", "", Place::Centre({220, 80}, {40, -10}),
                                       Palette::kTitleSize, Palette::kText, true);
  ui::Button(p, "buttonCheck", "", Place::Bottom({300, 100}, 36));
  popup->GetGameObject().SetActive(false);

  // Added while the root is still inactive, so that the fields below are set before the track is
  // first shown.
  auto* track = root->GetGameObject().AddComponent<UIInnerPass>();
  track->scrollRect = list.scroll;
  track->locationBg = &backs->GetGameObject();
  track->title = title;
  track->titleFree = titleFree;
  track->titlePremium = titlePremium;
  track->buttonBuy = buy;
  track->buttonClose = back;
  track->rewardPopup = &popup->GetGameObject();
  track->rewardBg = &dim->GetGameObject();
  track->rewardPopupTitle = popupTitle;
  track->rewardPopupSubText = popupSub;
  track->rewardPopupPrice = popupPrice;
  // Stored from top to bottom, so index 0 is the top row, the one TutorialFirstClaim takes.
  for (int i = 0; i < kStageRows; ++i) {
    UIInnerPassDP* row = BuildStageRow(*list.content, i);
    // Without this link a claim would still be made, but GetReward would have no track on which to
    // show the result.
    row->innerPass = track;
    track->listInnerPassDP.emplace_back(row);
  }
  return track;
}

}  // namespace

// Returns the pass still hidden. Activating its object is what opens it, as UILocationPass fills
// its cells from OnEnable.
UILocationPass* BuildUILocationPass(engine::Transform& map) {
  RegisterPictures();
  // Must be in place before the first showing: SetDP asks for the template by this same name and
  // gives up if no cell comes back.
  engine::Assets::RegisterTemplate<StageTemplates::Builder>(UILocationPass::kCellTemplate,
                                                            BuildLocationCell);
  engine::RectTransform* root = ui::Node(map, "UILocationPass");
  // Built hidden: the pass reads its rows when first shown.
  root->GetGameObject().SetActive(false);
  // Added ahead of the safe area, so the backdrop lies behind the panel and catches the taps
  // beside it.
  engine::Image* dim = ui::Dim(*root);
  dim->GetGameObject().SetName("bg");
  UIMenuButton* bg = dim->GetGameObject().AddComponent<UIMenuButton>();
  engine::RectTransform* safe = ui::Node(*root, "safeArea");
  engine::Image* panel = ui::Panel(*safe, "panel", Place::Centre(kPanelSize));
  engine::Transform& at = panel->GetTransform();
  engine::Text* title = ui::Header(at, LanguageData::LoadStr("local_pass"));
  // Starts empty, as wide as a cell, and ends at 150 + 1420 = 1570 within the panel's 1600.
  ui::List list = ui::ListView(at, "scrollView", Place::Top({kCellSize.x, 1420}, 150));
  // Before the track in the tree, which is drawn over the list but not over the header.
  UIMenuButton* close = ui::CloseButton(at);
  UIInnerPass* track = BuildTrack(at);

  // Comes last, when the parts it refers to exist, and on the root, so that hiding the root hides
  // the backdrop, the list and the track together.
  auto* pass = root->GetGameObject().AddComponent<UILocationPass>();
  pass->scrollRect = list.scroll;
  pass->title = title;
  pass->buttonClose = close;
  pass->innerPass = track;
  pass->bg = bg;
  return pass;
}

}  // namespace game
