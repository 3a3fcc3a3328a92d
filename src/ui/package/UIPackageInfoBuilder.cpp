/*
 * Builds the whole subtree of the package info host in code: ten pages, the purchase result, the
 * alert and the reward info panel, with the host component added at the end. Each part is made
 * under a holder that is deactivated before its component goes on, so the component first wakes
 * with its references in place. Pages keep their labels and reward cells in lists that
 * UIPackageInfoDP addresses by index, so the order of the AddText, PriceBlock and CellRow calls
 * must match the indices used there. The package table is read while building, but only to decide
 * how many cells a page gets.
 */
#include "ui/package/UIPackageInfoBuilder.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/LanguageData.h"
#include "economy/PackageDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/UICostumeBuilder.h"
#include "ui/package/PopupPackageAlert.h"
#include "ui/package/PopupPackageResult.h"
#include "ui/package/PopupRewardInfo.h"
#include "ui/package/UIPackageInfo.h"
#include "ui/package/UIPackageInfoDP.h"
#include "ui/package/UIPackageShopBuilder.h"

namespace game {
namespace {

using engine::Vector2;
using ui::Look;
using ui::Place;
namespace Palette = ui::Palette;

constexpr Vector2 kPageSize{1000, 1240};
// Five cells and four gaps take 5 * 170 + 4 * 20 = 930, which fits the 1000 wide page, and two
// cells take 360, which fits a 470 wide starter half. The clamps in BuildPage rest on these sums.
constexpr float kCell = 170;
constexpr float kCellGap = 20;
constexpr int kResultCells = 8;

// How many reward lines the page's package has: the page holds as many cells.
int LinesOf(int page) {
  // Without the manager or a row for the page the count is 0, and BuildPage raises it to one cell.
  // The count is taken once, at build time; UIPackageInfoDP::FillRewards drops lines for which no
  // cell was made.
  PackageDataManager* packages = PackageDataManager::CheckInstance();
  if (packages == nullptr) return 0;
  std::optional<Package_Data> row = packages->GetPackageData(page);
  return row ? static_cast<int>(packages->GetPackageReward(row->package_box).size()) : 0;
}

// A row of `count` reward cells centred at `centreX`, their top `fromTop` below the page's.
void CellRow(UIPackageInfoDP& page, engine::Transform& at, int count, float fromTop,
             float centreX) {
  for (int i = 0; i < count; ++i) {
    // The row is balanced around centreX with a step of 190: three cells at centre 0 sit at -190,
    // 0 and 190, and two cells at centre -250 sit at -345 and -155.
    const float x =
        centreX + (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * (kCell + kCellGap);
    // The index counts over the whole page and not the row, so a second row goes on where the
    // first one ended.
    const int index = static_cast<int>(page.DPs.size());
    page.DPs.emplace_back(BuildUIPackageRewardDP(at, "DP_" + std::to_string(index),
                                                 Place::Top({kCell, kCell}, fromTop, x)));
  }
}

engine::Text* AddText(UIPackageInfoDP& page, engine::Transform& parent, const Place& place,
                      float size = Palette::kBodySize, engine::Color color = Palette::kText,
                      bool bold = false) {
  // The name is made before the label joins the list, so "text_3" is also texts[3], the index that
  // UIPackageInfoDP::SetText takes.
  engine::Text* t =
      ui::Label(parent, "text_" + std::to_string(page.texts.size()), "", place, size, color, bold);
  page.texts.emplace_back(t);
  return t;
}

// The struck price (texts i), and the discount tag with the discount (i + 1) and "off"
// (i + 2), above a buy button centred at x.
UIMenuButton* PriceBlock(UIPackageInfoDP& page, engine::Transform& at, float x, float width) {
  AddText(page, at, Place::Bottom({width, 44}, 180, x), Palette::kSmallSize, Palette::kText);
  // The price before the discount is struck through.
  engine::RectTransform* strike = ui::Node(at, "strike", Place::Bottom({150, 3}, 201, x));
  auto* line = strike->GetGameObject().AddComponent<engine::Image>();
  line->SetColor(Palette::kText);
  // The line is decoration and must not catch touches.
  line->SetRaycastTarget(false);
  engine::Image* tag =
      ui::Icon(at, "discountTag", "UI/package/sale_tag", Place::Bottom({220, 56}, 236, x));
  // The next two labels hang under the tag but still take their slots in the page's list, directly
  // after the price.
  engine::Transform& t = tag->GetTransform();
  AddText(page, t, Place::Left({100, 56}, 8), Palette::kSmallSize, Palette::kTextOnButton, true);
  AddText(page, t, Place::Left({100, 56}, 110), Palette::kSmallSize, Palette::kTextOnButton, true);
  // Both widths passed in this file, 600 and 440, are cut to 380 by the minimum.
  return ui::Button(at, "buttonBuy", "", Place::Bottom({std::min(width, 380.0f), 110}, 50, x),
                    Look::Green);
}

UIPackageInfoDP* BuildPage(engine::Transform& root, PackagePage kind) {
  const int page = static_cast<int>(kind);
  // Both starter kinds share the layout with two packages side by side.
  const bool starter = kind == PackagePage::starter || kind == PackagePage::starterLimit;
  engine::RectTransform* holder = ui::Node(root, "page_" + std::to_string(page));
  ui::Dim(*holder);
  // The ad-free page lists its features and the starter pages hold two halves; the others
  // are shorter.
  const float height = kind == PackagePage::removeAd ? kPageSize.y : starter ? 1000 : 980;
  engine::Image* panel = ui::Panel(*holder, "panel", Place::Centre({kPageSize.x, height}));
  engine::Transform& at = panel->GetTransform();
  // Hidden before the widget goes on: it wakes at its first showing, its parts set by then.
  holder->GetGameObject().SetActive(false);
  auto* dp = holder->GetGameObject().AddComponent<UIPackageInfoDP>();
  dp->packageInfoType = kind;
  dp->title = ui::Header(at, "");
  dp->subText = ui::Label(at, "subText", "", Place::Top({900, 60}, 150), Palette::kBodySize,
                          Palette::kText, true);

  if (!starter) {
    dp->buttonBuy1 = PriceBlock(*dp, at, 0, 600);
    // The page's own lines: a feature list on the ad-free page, one line elsewhere.
    const int extra = kind == PackagePage::removeAd ? 7 : 1;
    // The price block has taken texts 0 to 2, so seven lines become 3 to 9 and a single line
    // becomes 3. Adding a label before this loop would shift the indices that KeysOf and the daily
    // countdown write to.
    for (int i = 0; i < extra; ++i) {
      AddText(*dp, at, Place::Top({880, 50}, 230 + 56.0f * static_cast<float>(i)),
              Palette::kSmallSize);
    }
    // The cells start 40 below the space of the last line: 230 + 392 + 40 = 662 on the ad-free
    // page and 230 + 56 + 40 = 326 on the pages with one line.
    const float cellsTop = 230 + 56.0f * static_cast<float>(extra) + 40;
    CellRow(*dp, at, std::clamp(LinesOf(page), 1, 5), cellsTop, 0);
  } else {
    // A quarter of the width, 250, is the distance of each half's centre from the middle, so the
    // 470 wide insets span -485 to -15 and 15 to 485.
    const float half = kPageSize.x / 4;
    ui::Inset(at, "halfLeft", Place::Top({470, 720}, 240, -half));
    ui::Inset(at, "halfRight", Place::Top({470, 720}, 240, half));
    // The first package's block is texts 0-2, the second's 3-5 and its caption 6.
    dp->buttonBuy1 = PriceBlock(*dp, at, -half, 440);
    dp->buttonBuy2 = PriceBlock(*dp, at, half, 440);
    AddText(*dp, at, Place::Top({440, 56}, 260, half), Palette::kSmallSize, Palette::kText, true);
    const int first = std::clamp(LinesOf(page), 1, 2);
    const int second = std::clamp(LinesOf(UIPackageInfoDP::kStarterSecondPage), 1, 2);
    // The first package's cells must go in before the second's. SetData fills the second package
    // from the index where the first one's lines ended: with two lines the first takes cells 0 and
    // 1 and the second starts at 2.
    CellRow(*dp, at, first, 360, -half);
    CellRow(*dp, at, second, 360, half);
  }
  dp->buttonClose = ui::CloseButton(at);
  return dp;
}

PopupPackageResult* BuildResult(engine::Transform& root) {
  engine::RectTransform* holder = ui::Node(root, "resultPopup");
  ui::Dim(*holder);
  engine::Image* panel = ui::Panel(*holder, "panel", Place::Centre({860, 600}));
  engine::Transform& at = panel->GetTransform();
  // The first label in the subtree is the notice, the first button the confirm: both go in
  // before the reward cells, which carry labels and buttons of their own.
  ui::Label(at, "subText", "", Place::Top({800, 70}, 40), Palette::kTitleSize, Palette::kText,
            true);
  ui::Button(at, "buttonConfirm", "", Place::Bottom({320, 110}, 40), Look::Yellow);
  ui::List list = ui::ListView(
      at, "list",
      Place::Centre({PopupPackageResult::kScrollWidth, PopupPackageResult::kHeight}, {0, 20}),
      false);
  std::vector<engine::Ref<engine::GameObject>> cells;
  // The cells stand edge to edge from the left end of the content, cell 3 at x = 510, so the eight
  // end at 1360, the content width set after the loop.
  for (int i = 0; i < kResultCells; ++i) {
    engine::GameObject* cell = BuildUIPackageRewardDP(*list.content, "DP_" + std::to_string(i),
                                                      Place{{kCell * static_cast<float>(i), 0},
                                                            {kCell, PopupPackageResult::kHeight},
                                                            {0, 0.5f},
                                                            {0, 0.5f}});
    cells.emplace_back(cell);
  }
  list.content->SetSizeDelta({kCell * kResultCells, 0});
  // Hidden before the component goes on, so the cells handed over below are in place when it first
  // wakes.
  holder->GetGameObject().SetActive(false);
  auto* popup = holder->GetGameObject().AddComponent<PopupPackageResult>();
  popup->ResultDPs = std::move(cells);
  return popup;
}

PopupPackageAlert* BuildAlert(engine::Transform& root) {
  engine::RectTransform* holder = ui::Node(root, "alertPopup");
  ui::Dim(*holder);
  engine::Image* panel = ui::Panel(*holder, "panel", Place::Centre({860, 640}));
  engine::Transform& at = panel->GetTransform();
  engine::Text* title = ui::Header(at, "");
  engine::Text* sub =
      ui::Label(at, "subText", "", Place::Top({780, 150}, 160), Palette::kBodySize, Palette::kText);
  engine::Text* alert = ui::Label(at, "alertText", "", Place::Top({780, 110}, 320),
                                  Palette::kSmallSize, Palette::kButtonRed, true);
  // This caption is looked up once, at build time, while the title, sub-text and alert text are
  // built empty.
  UIMenuButton* confirm = ui::Button(at, "buttonConfirm", LanguageData::LoadStr("option"),
                                     Place::Bottom({320, 110}, 40), Look::Blue);
  UIMenuButton* close = ui::CloseButton(at);
  // The five references are assigned after AddComponent, which works because the inactive holder
  // keeps the pop-up from waking until it is shown.
  holder->GetGameObject().SetActive(false);
  auto* popup = holder->GetGameObject().AddComponent<PopupPackageAlert>();
  popup->title = title;
  popup->subText = sub;
  popup->alertText = alert;
  popup->buttonConfirm = confirm;
  popup->buttonClose = close;
  return popup;
}

PopupRewardInfo* BuildRewardInfo(engine::Transform& root) {
  engine::RectTransform* holder = ui::Node(root, "PopupRewardInfo");
  ui::Dim(*holder);
  engine::Image* common = ui::Panel(*holder, "commonPanel", Place::Centre({760, 620}));
  engine::Transform& at = common->GetTransform();
  // The picture first, with the name in its subtree.
  engine::Image* picture = ui::Icon(at, "picture", "UI/shopDia", Place::Top({180, 180}, 60));
  ui::Label(picture->GetTransform(), "name", "", Place::Bottom({700, 60}, -80), Palette::kTitleSize,
            Palette::kText, true);
  engine::Image* sub = ui::Inset(at, "subPanel", Place::Top({680, 200}, 360));
  ui::Label(sub->GetTransform(), "description", "", Place::Fill(16), Palette::kBodySize,
            Palette::kText);
  UIMenuButton* close = ui::CloseButton(at);
  // The common panel has a hidden state of its own, so showing the holder does not show it; it has
  // to be switched on as well. Its close button is its child and is hidden with it.
  common->GetGameObject().SetActive(false);
  // The costume panel is a sibling of the common one, so either can be shown while the other stays
  // hidden.
  engine::GameObject* equip = BuildCostumeInfoPopup(*holder);
  holder->GetGameObject().SetActive(false);
  auto* info = holder->GetGameObject().AddComponent<PopupRewardInfo>();
  info->buttonClose = close;
  info->commonPanel = &common->GetGameObject();
  info->subPanel = sub;
  info->equipPanel = equip;
  return info;
}

}  // namespace

UIPackageInfo* BuildUIPackageInfo(engine::Transform& screens) {
  engine::RectTransform* root = ui::Node(screens, "UIPackageInfo");
  // The loop relies on the page kinds being consecutive, 1 to 10. A kind added after support needs
  // a new upper bound here.
  for (int page = static_cast<int>(PackagePage::removeAd);
       page <= static_cast<int>(PackagePage::support); ++page) {
    BuildPage(*root, static_cast<PackagePage>(page));
  }
  PopupPackageResult* result = BuildResult(*root);
  PopupPackageAlert* alert = BuildAlert(*root);
  // The returned pointer is not kept: the host has no field for this panel, only its RewardInfo()
  // accessor.
  BuildRewardInfo(*root);
  // The host goes on once its subtree is complete. The root is not deactivated as the holders are,
  // so the host can wake at once, and its Awake must not count on the two pop-up references set
  // below.
  auto* host = root->GetGameObject().AddComponent<UIPackageInfo>();
  host->resultPopup = result;
  host->alertPopup = alert;
  return host;
}

}  // namespace game
