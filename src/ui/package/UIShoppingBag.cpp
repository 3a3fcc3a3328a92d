/*
 * Keeps the shop's bag cells in step with the player's bags. SetData redraws the whole section
 * whenever it is enabled, while ResetData redraws one cell after a draw or a purchase. In both, a
 * bag type maps to listDP[type - 1], and a type without a stack is drawn from its type number
 * alone.
 */
#include "ui/package/UIShoppingBag.h"

#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "economy/CostumeDataManager.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "ui/package/UIPackageShop.h"
#include "ui/package/UIShoppingBagDP.h"

namespace game {

void UIShoppingBag::Awake() {
  UIBase::Awake();
  costumeMgr = CostumeDataManager::CheckInstance();
}

void UIShoppingBag::SetData() {
  ManagerCheck();
  if (engine::Text* t = title.Get()) t->SetText(LanguageData::LoadStr("shopping_bag"));
  DataManager* data = dataMgr.Get();
  if (data == nullptr) return;
  const int types = isEventAble ? 4 : 3;
  for (int type = 1; type <= types && type <= static_cast<int>(listDP.size()); ++type) {
    UIShoppingBagDP* cell = listDP[type - 1].Get();
    if (cell == nullptr) continue;
    if (std::shared_ptr<ShoppingBag> bag = data->GetShopBagByType(type)) {
      cell->SetDP(bag);
    } else {
      cell->SetDP(type);
    }
  }
}

// The gem balance is refreshed first, even for a type out of range, since a purchase may have
// changed it.
void UIShoppingBag::ResetData(int bagType) {
  ManagerCheck();
  if (auto* shop = GetComponentInParent<UIPackageShop>()) shop->UpdateDia();
  DataManager* data = dataMgr.Get();
  if (data == nullptr || bagType < 1 || bagType > static_cast<int>(listDP.size())) return;
  UIShoppingBagDP* cell = listDP[bagType - 1].Get();
  std::shared_ptr<ShoppingBag> bag = data->GetShopBagByType(bagType);
  if (cell == nullptr) return;
  if (bag) {
    cell->SetDP(bag);
  } else {
    cell->SetDP(bagType);
  }
}

void UIShoppingBag::InitData(bool eventAble) {
  isEventAble = eventAble;
  // The flag is already stored, so SetData follows it even when there is no fourth cell.
  if (listDP.size() < 4 || !listDP[3]) return;
  listDP[3]->GetGameObject().SetActive(eventAble);
  if (auto* parent = dynamic_cast<engine::RectTransform*>(listDP[3]->GetTransform().Parent())) {
    // The taller size makes room for the second row of cells.
    parent->SetSizeDelta({1064, eventAble ? 939.0f : 603.0f});
  }
}

}  // namespace game
