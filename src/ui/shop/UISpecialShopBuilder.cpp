/*
 * Builds the special shop's screen in code: it registers the pictures the cells name, sizes the
 * panel from the number of cells, lays the cells out in two columns and binds the parts to the
 * components. Cells are made with empty labels and with tag and badge hidden;
 * UISpecialShopDP::SetDP fills them later. The merchant table and the costume list must be loaded
 * first, because the cell count and the costume pictures are taken from them here.
 */
#include "ui/shop/UISpecialShopBuilder.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/LanguageData.h"
#include "economy/CostumeDataManager.h"
#include "economy/SpecialShopManager.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/package/UIPackageRewardDP.h"
#include "ui/package/UIPackageShopBuilder.h"
#include "ui/shop/UISpecialShop.h"
#include "ui/shop/UISpecialShopDP.h"

namespace game {
namespace {

using engine::Vector2;
using ui::Look;
using ui::Place;
namespace Palette = ui::Palette;
using Kind = engine::SpriteShape::Kind;

constexpr int kMinCells = 4;
constexpr int kColumns = 2;
constexpr Vector2 kCellSize{440, 560};
constexpr float kCellGap = 24;
constexpr float kGridTop = 330;
constexpr float kPanelWidth = 997;

// Has to run before the cells are built, since they ask for the tag and badge by these paths.
void RegisterPictures() {
  Palette::RegisterAssets();
  Palette::RegisterMark("UI/special_shop/synthesize", {56, 56}, Kind::Circle, Palette::kBadge, "!");
  Palette::RegisterMark("UI/special_shop/sale_tag", {150, 56}, Kind::RoundedRect,
                        Palette::kButtonRed);
  // Reward cells name a costume's picture by the reward path, spelled in lower case; the
  // wardrobe registered each one under its own spelling, which the cell takes over.
  for (const Costume_Info& info : CostumeDataManager::getInstance()->listCostumeInfo) {
    const std::string path = "UI/costume/icon/" + info.img;
    // A path that already has a sprite is left alone, so building the screen again does not
    // register it twice.
    if (engine::Assets::LoadSprite(path)) continue;
    if (auto wardrobe = engine::Assets::LoadSprite("UI/Costume/icon/" + info.img)) {
      // The copy differs from the wardrobe's sprite in its path alone; the original stays
      // registered under its own spelling.
      engine::Sprite copy = *wardrobe;
      copy.path = path;
      engine::Assets::RegisterSprite(std::move(copy));
    }
  }
}

// Places are measured from the grid's top centre. Cell 0 sits at x -232, y 0; cell 3 is column 1,
// row 1, so x is 0.5 * 464 = 232 and y is -584.
UISpecialShopDP* BuildCell(engine::Transform& grid, int k) {
  const int column = k % kColumns;
  const int row = k / kColumns;
  const float x = (static_cast<float>(column) - 0.5f) * (kCellSize.x + kCellGap);
  const float y = -static_cast<float>(row) * (kCellSize.y + kCellGap);
  engine::Image* back =
      ui::Inset(grid, "slot_" + std::to_string(k), Place{{x, y}, kCellSize, {0.5f, 1}, {0.5f, 1}});
  back->SetRaycastTarget(false);
  engine::Transform& at = back->GetTransform();
  auto* dp = back->GetGameObject().AddComponent<UISpecialShopDP>();

  engine::GameObject* reward = BuildUIPackageRewardDP(at, "rewardDP", Place::Top({240, 240}, 20));
  dp->rewardDP = reward->GetComponent<UIPackageRewardDP>();
  dp->title = ui::Label(at, "title", "", Place::Top({410, 84}, 266), Palette::kSmallSize + 4,
                        Palette::kText, true);
  dp->salePrice = ui::Label(at, "salePrice", "", Place::Top({400, 40}, 352), Palette::kSmallSize,
                            Palette::kButtonGray);
  dp->buttonBuy =
      ui::PriceButton(at, "buttonBuy", Place::Bottom({300, 100}, 24), /*gems=*/true, Look::Green);

  engine::Image* tag = ui::Icon(at, "saleTag", "UI/special_shop/sale_tag",
                                Place{{12, -12}, {150, 56}, {0, 1}, {0, 1}});
  // The label must stay a direct child of the tag: the cell shows or hides the whole tag through
  // the label's parent.
  dp->saleTag = ui::Label(tag->GetTransform(), "discount", "", Place::Fill(), Palette::kSmallSize,
                          Palette::kTextOnButton, true);
  tag->GetGameObject().SetActive(false);
  engine::Image* badge = ui::Icon(at, "synthesize", "UI/special_shop/synthesize",
                                  Place{{-12, -12}, {56, 56}, {1, 1}, {1, 1}});
  badge->SetRaycastTarget(false);
  badge->GetGameObject().SetActive(false);
  dp->synthesize = badge;
  return dp;
}

}  // namespace

UISpecialShop* BuildUISpecialShop(engine::Transform& screens) {
  RegisterPictures();
  // One cell for each row of the table, but at least four, so a short table still gives a full
  // two-by-two grid.
  const int cells = std::max(
      kMinCells, static_cast<int>(SpecialShopManager::getInstance()->_listSpecialShopData.size()));
  // Rounds up: five cells make (5 + 1) / 2 = 3 rows. The grid is then 3 * 560 + 2 * 24 = 1728
  // high, and the panel 330 + 1728 + 50 = 2108.
  const int rows = (cells + kColumns - 1) / kColumns;
  const float gridHeight =
      static_cast<float>(rows) * kCellSize.y + static_cast<float>(rows - 1) * kCellGap;
  const ui::ScreenFrame frame =
      ui::FullScreen(screens, "UISpecialShop", {kPanelWidth, kGridTop + gridHeight + 50},
                     LanguageData::LoadStr("special_shop"));
  engine::RectTransform* root = frame.root;
  engine::Transform& at = frame.panel->GetTransform();

  engine::Text* dia = ui::CounterBox(at, "diaPanel", "dia", Place::Top({340, 76}, 150), true);
  engine::Text* recharge = ui::Label(at, "rechargeTime", "", Place::Top({900, 56}, 250),
                                     Palette::kBodySize, Palette::kText, true);
  engine::RectTransform* grid =
      ui::Node(at, "slots", Place::Top({kPanelWidth - 60, gridHeight}, kGridTop));
  UIMenuButton* close = ui::CloseButton(at);

  // Hidden before the component is added, so the shop does not start showing while its cells and
  // labels are still unbound.
  root->GetGameObject().SetActive(false);
  auto* shop = root->GetGameObject().AddComponent<UISpecialShop>();
  // Cells are added in slot order, because UISpecialShop::SetDP pairs cell k with slot k by index
  // alone.
  for (int k = 0; k < cells; ++k) shop->costumeDPs.emplace_back(BuildCell(*grid, k));
  shop->dia = dia;
  shop->rechargeTime = recharge;
  shop->buttonClose = close;
  return shop;
}

}  // namespace game
