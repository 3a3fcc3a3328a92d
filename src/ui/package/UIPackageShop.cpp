/*
 * Lays out the package shop's single scroll and keeps its gem count current. Each enabling runs
 * SetData, which stacks bags, special packages and gem packages from the top down and sizes the
 * content to their sum. UpdateData does the same and then has each section refill itself. A
 * request for the gem section is passed to the next layout through isGemFocus.
 */
#include "ui/package/UIPackageShop.h"

#include <string>

#include "data/DataManager.h"
#include "economy/PackageDataManager.h"
#include "engine/Analytics.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "ui/common/UIMenuButton.h"
#include "ui/package/UIGemPackage.h"
#include "ui/package/UIShoppingBag.h"
#include "ui/package/UIShoppingBagInfo.h"
#include "ui/package/UISpecialPackage.h"

namespace game {
namespace {

// Gives null for a missing section as well as for one without a RectTransform, so SetData simply
// skips it.
engine::RectTransform* RectOf(engine::Component* part) {
  return part != nullptr ? dynamic_cast<engine::RectTransform*>(&part->GetTransform()) : nullptr;
}

}  // namespace

void UIPackageShop::Awake() {
  UIScrollView::Awake();
  packageMgr = PackageDataManager::CheckInstance();
  InitData();
}

void UIPackageShop::InitData() {
  UpdateDia();
  if (UIMenuButton* close = buttonClose.Get()) close->SetCloseUI(&GetGameObject());
}

void UIPackageShop::OnEnable() {
  SetData();
  engine::Services::GetAnalytics().LogEvent("open_UI", "package");
}

void UIPackageShop::UpdateDia() {
  DataManager* data = dataMgr.Get();
  // The singleton stands in when the base class's reference is not set.
  if (data == nullptr) data = DataManager::CheckInstance();
  if (engine::Text* t = dia.Get(); t != nullptr && data != nullptr) {
    t->SetText(std::to_string(data->GetCurrentGem()));
  }
}

void UIPackageShop::SetData() {
  ManagerCheck();
  if (packageMgr == nullptr) packageMgr = PackageDataManager::CheckInstance();
  UpdateDia();
  engine::ScrollRect* scroll = scrollRect.Get();
  engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  // Returning here leaves isGemFocus set, so the request waits for a layout that has a content to
  // scroll.
  if (content == nullptr) return;
  content->SetAnchoredPosition({0, 0});

  if (engine::RectTransform* bags = RectOf(uiShoppingBag.Get())) {
    bags->SetSizeDelta({0, kBagHeight});
    bags->SetAnchoredPosition({0, 0});
  }
  // Without a manager the shop is laid out as if the offer were available, with the tall special
  // section.
  const bool mainOffer = packageMgr == nullptr || packageMgr->IsPurchaseAvailable(1);
  const float specialHeight = mainOffer ? kSpecialHeight : kSpecialShortHeight;
  if (engine::RectTransform* special = RectOf(uiSpecialPackage.Get())) {
    special->SetSizeDelta({0, specialHeight});
    special->SetAnchoredPosition({0, -kBagHeight});
  }
  float gemHeight = 0;
  // Offsets run downwards as negative y: -(775 + 1000) = -1775 with the tall special section,
  // -(775 + 660) = -1435 with the short one.
  float gemY = -(kBagHeight + specialHeight);
  if (engine::RectTransform* gems = RectOf(uiGemPackage.Get())) {
    gems->SetAnchoredPosition({0, gemY});
    gemHeight = gems->SizeDelta().y;
  }
  // The content stretches across the viewport, so only its height is set.
  const float height = kBagHeight + specialHeight + gemHeight;
  content->SetSizeDelta({0, height});
  if (isGemFocus) {
    content->SetAnchoredPosition({0, height + gemY});
    // The request serves one layout; later ones start at the top again.
    isGemFocus = false;
  }
}

void UIPackageShop::UpdateData() {
  UpdateDia();
  SetData();
  if (UIShoppingBag* bags = uiShoppingBag.Get()) bags->SetData();
  if (UISpecialPackage* special = uiSpecialPackage.Get()) special->SetData();
  if (UIGemPackage* gems = uiGemPackage.Get()) gems->SetData();
}

void UIPackageShop::OpenGemFocus() {
  isGemFocus = true;
  // The flag is set first because SetData reads it. A visible shop gets no new OnEnable from
  // SetActive, so it is laid out directly; a hidden one is laid out by OnEnable.
  if (GetGameObject().ActiveInHierarchy()) {
    SetData();
  } else {
    GetGameObject().SetActive(true);
  }
}

void UIPackageShop::OpenInfoPopup(int bagType) {
  if (engine::GameObject* back = infoBg.Get()) back->SetActive(true);
  if (UIShoppingBagInfo* popup = shoppingBagInfo.Get()) {
    // The type goes in before the pop-up is shown or refreshed. Activating one that is already
    // active would change nothing, hence the direct InitData call.
    popup->currentType = bagType;
    if (popup->GetGameObject().ActiveSelf()) {
      popup->InitData();
    } else {
      popup->GetGameObject().SetActive(true);
    }
  }
}

}  // namespace game
