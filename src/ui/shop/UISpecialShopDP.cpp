/*
 * Draws one slot of the special shop and starts its purchase. SetDP picks name, picture, badge,
 * price and price mark by the slot's reward type, then binds the button to Buy unless the slot is
 * already bought. Buy looks the slot up again by its index, checks the gems where gems are the
 * price, and hands over to the shop manager; once a purchase has started, the parent screen waits
 * for it and redraws the cells.
 */
#include "ui/shop/UISpecialShopDP.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "economy/CostumeDataManager.h"
#include "economy/PackageDataManager.h"
#include "economy/SpecialShopManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "stage/StageManager.h"
#include "ui/common/Palette.h"
#include "ui/common/UIMenuButton.h"
#include "ui/package/UIPackageRewardDP.h"
#include "ui/shop/UISpecialShop.h"

namespace game {
namespace {

using Shop = SpecialShopManager;

// The price button's mark, at the size its builder gives the gem.
constexpr engine::Vector2 kGemMark{50, 50};
constexpr engine::Vector2 kVideoMark{60, 42};

void Show(engine::Component* part, bool shown) {
  if (part != nullptr) part->GetGameObject().SetActive(shown);
}

void SetText(engine::Text* label, const std::string& text) {
  if (label != nullptr) label->SetText(text);
}

// What the slot is called and how it is pictured under the reward cell's own drawing.
struct Look {
  std::string name;
  // Left empty, it keeps the picture the reward cell drew for itself, as costumes do.
  std::string picture;
};

}  // namespace

void UISpecialShopDP::SetDP(const SpecialShop& slot) {
  ManagerCheck();
  UIMenuButton* buy = buttonBuy.Get();
  if (buy == nullptr) return;
  // Cleared before anything else is drawn, because a bought slot returns early and must not keep
  // the action of an earlier fill.
  buy->ClearAction();

  UIPackageRewardDP* reward = rewardDP.Get();
  engine::Image* badge = synthesize.Get();
  CostumeDataManager* costumes = CostumeDataManager::getInstance();
  StageManager* stage = stageMgr.Get();
  // Looked up once for both the name and the price. It stays empty for other reward types and for
  // a package that is not found.
  const std::optional<Package_Data> package =
      slot.rewardType == Shop::kRewardPackage
          ? PackageDataManager::getInstance()->GetPackageByNum(slot.rewardValue)
          : std::nullopt;
  Look look;
  // The badge means different things by type: a costume shows it when it can be synthesized, a gem
  // slot while it is still unbought, and bags and packages hide it.
  switch (slot.rewardType) {
    case Shop::kRewardCostume:
      if (reward != nullptr) reward->SetDP(slot.rewardType, slot.rewardValue, true);
      if (const Costume_Data* row = costumes->GetCostumeDataByIdx(slot.rewardValue)) {
        look.name = LanguageData::LoadStr(
            costumes->GetCostumeInfo(row->costume_num, row->grade).costume_name);
        Show(badge, costumes->IsSynthesizableCostume(*costumes->GetCostumeByIdx(slot.rewardValue)));
      } else {
        Show(badge, false);
      }
      break;
    case Shop::kRewardGem:
      if (reward != nullptr) reward->SetDP(slot.rewardType, slot.rewardValue, true);
      look.name = LanguageData::LoadStr("gem");
      look.picture = ui::Palette::kShopGemSprite;
      Show(badge, !slot.isBuy);
      break;
    case Shop::kRewardBag:
      if (reward != nullptr) reward->SetDP(slot.rewardType, slot.rewardValue, true);
      look.name = LanguageData::LoadStr("shopping_bag_" + std::to_string(slot.rewardValue));
      if (stage != nullptr) {
        look.picture =
            stage->GetRewardPathByTypeValue(slot.rewardType, std::to_string(slot.rewardValue));
      }
      Show(badge, false);
      break;
    case Shop::kRewardPackage:
      if (package) {
        look.name = LanguageData::LoadStr(package->package_name);
        look.picture = "UI/package/icon/" + package->icon_image;
      }
      Show(badge, false);
      break;
    default:
      break;
  }
  SetText(title.Get(), look.name);
  // Comes after the reward cell's own SetDP, which would otherwise draw over this picture.
  if (reward != nullptr && !look.picture.empty()) {
    if (engine::Image* picture = reward->icon.Get()) {
      Extensions::SetImgSprite(*picture, look.picture, true);
    }
  }

  // The price shown is the price charged: a package's store price, a gem slot's amount,
  // otherwise the gems after the discount.
  std::string shown;
  // Stays empty for a gem slot, which is harmless because such a slot does not count as on sale
  // below.
  std::string before;
  if (slot.rewardType == Shop::kRewardPackage) {
    // A package that is not found falls back to the slot's own price for both figures.
    shown = Extensions::PriceString(package ? package->price_discount : slot.price);
    before = Extensions::PriceString(package ? package->price : slot.price);
  } else if (slot.rewardType == Shop::kRewardGem) {
    shown = std::to_string(slot.rewardValue);
  } else {
    shown = std::to_string(Shop::ChargeOf(slot));
    before = std::to_string(slot.price);
  }
  // A discount of 30 shows "30% " with the word for off, and the price before it in salePrice. Gem
  // slots are left out, since an ad pays for them.
  const bool onSale = slot.discount > 0 && slot.rewardType != Shop::kRewardGem;
  engine::Text* tag = saleTag.Get();
  // The label's parent is the tag picture, so the tag appears and vanishes as a whole.
  if (engine::Transform* holder = tag != nullptr ? tag->GetTransform().Parent() : nullptr) {
    holder->GetGameObject().SetActive(onSale);
  }
  if (onSale) {
    SetText(tag, std::to_string(slot.discount) + "% " + LanguageData::LoadStr("off"));
    SetText(salePrice.Get(), before);
  }
  Show(salePrice.Get(), onSale);
  buy->SetText(shown);
  // The price mark: an ad for the free gems, gems for a gem price, none for the store.
  if (slot.rewardType == Shop::kRewardGem) {
    buy->SetImage(ui::Palette::kVideoSprite, true, kVideoMark);
  } else {
    buy->SetImage(ui::Palette::kGemSprite, true, kGemMark);
  }
  // Set on each fill and not just hidden for packages, so the mark returns when the cell is given
  // another type of slot.
  if (auto* mark =
          Extensions::GetComponentInOnlyChildren<engine::Image>(buy->GetTransform(), true)) {
    Show(mark, slot.rewardType != Shop::kRewardPackage);
  }

  buy->SetGrayMtrl(slot.isBuy);
  if (slot.isBuy) return;
  // The action keeps the index instead of the slot, so a tap acts on what the manager holds at
  // that moment, and the Ref is tested in case the cell is gone.
  engine::Ref<UISpecialShopDP> self(this);
  const int idx = slot.idx;
  buy->SetAction([self, idx] {
    if (UISpecialShopDP* cell = self.Get()) cell->Buy(idx);
  });
}

void UISpecialShopDP::Buy(int idx) {
  Shop* shop = Shop::getInstance();
  UISpecialShop* screen = GetComponentInParent<UISpecialShop>();
  DataManager* data = dataMgr.Get();
  const std::shared_ptr<SpecialShop> slot = shop->GetSlot(idx);
  if (!slot || data == nullptr) return;
  // Bags and costumes cost gems. Gem slots are paid by an ad and packages through the store, so
  // neither is stopped by a low gem count.
  const bool paidInGems =
      slot->rewardType == Shop::kRewardBag || slot->rewardType == Shop::kRewardCostume;
  // Uses the same ChargeOf as the price on the button: with a charge of 700, 699 gems open the gem
  // shop popup and 700 go on to buy.
  if (paidInGems && data->GetCurrentGem() < Shop::ChargeOf(*slot)) {
    if (StageManager* stage = stageMgr.Get()) {
      std::vector<engine::Ref<engine::GameObject>> hide;
      if (screen != nullptr) hide.emplace_back(&screen->GetGameObject());
      stage->OpenDiaShopPopup({}, std::move(hide));
    }
    return;
  }
  // The redraw is requested just for a purchase that really started; with another result there is
  // no completion to wait for and the cell stays as it is.
  if (shop->BuyShopItem(idx) == Shop::BuyResult::Started && screen != nullptr) {
    screen->BuyDoneReady();
  }
}

}  // namespace game
