/*
 * Fills the bag odds pop-up for the type held in currentType each time the object is enabled.
 * SetTypeData only stores the type, so it has to be called before the pop-up is activated; a later
 * call shows nothing until InitData runs again. The levelled bag gets a tall scrolling frame with
 * a row per table level, while another type gets a short fixed frame with a single row. Rows are
 * children already present in the scroll content: they are switched on or off and filled through
 * UIShoppingBagInfoDP.
 */
#include "ui/package/UIShoppingBagInfo.h"

#include "data/LanguageData.h"
#include "economy/CostumeDataManager.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "ui/common/UIMenuButton.h"
#include "ui/package/UIPackageShop.h"
#include "ui/package/UIShoppingBagInfoDP.h"

namespace game {

void UIShoppingBagInfo::Awake() {
  UIScrollView::Awake();
  InitButton();
}

void UIShoppingBagInfo::InitButton() {
  if (UIMenuButton* close = buttonClose.Get()) {
    // The action holds a Ref instead of a bare this, so a click first checks that the pop-up can
    // still be reached.
    engine::Ref<UIShoppingBagInfo> self(this);
    close->SetAction([self] {
      if (UIShoppingBagInfo* popup = self.Get()) popup->ClosePopup();
    });
  }
  if (auto* shop = GetComponentInParent<UIPackageShop>()) infoBg = shop->infoBg;
}

void UIShoppingBagInfo::ClosePopup() {
  GetGameObject().SetActive(false);
  if (engine::GameObject* back = infoBg.Get()) back->SetActive(false);
}

void UIShoppingBagInfo::InitData() {
  if (engine::Text* t = title.Get()) t->SetText(LanguageData::LoadStr("shopping_bag_rate"));
  engine::Text* explain = subText.Get();
  if (explain != nullptr) explain->SetText(LanguageData::LoadStr("shopping_bag_explain"));
  CostumeDataManager* costumes = CostumeDataManager::CheckInstance();
  engine::ScrollRect* scroll = scrollRect.Get();
  if (costumes == nullptr || scroll == nullptr) return;
  auto* view = dynamic_cast<engine::RectTransform*>(&scroll->GetTransform());
  auto* frame = view != nullptr ? dynamic_cast<engine::RectTransform*>(view->Parent()) : nullptr;
  engine::RectTransform* content = scroll->Content();
  if (view == nullptr || frame == nullptr || content == nullptr) return;
  engine::GameObject* explainBox = explain != nullptr && explain->GetTransform().Parent() != nullptr
                                       ? &explain->GetTransform().Parent()->GetGameObject()
                                       : nullptr;
  const bool levelled = currentType == CostumeDataManager::kLevelledBag;
  frame->SetSizeDelta(levelled ? engine::Vector2{1000, 1630} : engine::Vector2{1000, 400});
  view->SetSizeDelta(levelled ? engine::Vector2{930, 1302} : engine::Vector2{930, 218});
  view->SetAnchoredPosition(levelled ? engine::Vector2{0, -250} : engine::Vector2{0, -125});
  // The content keeps its offset from the last showing. A short frame has vertical scrolling off,
  // so the player could not drag a leftover offset back.
  content->SetAnchoredPosition({0, 0});
  scroll->SetVertical(levelled);
  if (explainBox != nullptr) explainBox->SetActive(levelled);

  if (levelled) {
    const ShoppingBagData* current = costumes->GetBagDataByType(CostumeDataManager::kLevelledBag);
    // idx is used as the player's level and counts from 1, with level 1 assumed when there is no
    // row. An idx of 3 highlights the child at i = 2.
    const int levelNow = current != nullptr ? current->idx : 1;
    const std::vector<ShoppingBagData> rows = costumes->GetBagDataList();
    for (int i = 0; i < content->ChildCount(); ++i) {
      engine::GameObject& child = content->GetChild(i)->GetGameObject();
      // A row beyond the table's levels would show nothing true.
      child.SetActive(i < static_cast<int>(rows.size()));
      if (i >= static_cast<int>(rows.size())) continue;
      if (auto* dp = child.GetComponent<UIShoppingBagInfoDP>()) {
        dp->SetDP(rows[i].probability, i + 1, levelNow == i + 1);
      }
    }
    return;
  }
  const ShoppingBagData* row = costumes->GetBagDataByType(currentType);
  for (int i = 0; i < content->ChildCount(); ++i) {
    engine::GameObject& child = content->GetChild(i)->GetGameObject();
    // Only the first child is used here, and it is hidden too when the type has no data. Level 0
    // tells the row to drop its level label and centre its icons.
    child.SetActive(i == 0 && row != nullptr);
    if (i == 0 && row != nullptr) {
      if (auto* dp = child.GetComponent<UIShoppingBagInfoDP>())
        dp->SetDP(row->probability, 0, false);
    }
  }
}

}  // namespace game
