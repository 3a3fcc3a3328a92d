/*
 * Shows the rewards of a bought package in a row of ready-made cells. SetData has to be called
 * before the object is activated, because OnEnable fills the cells from the stored lines at once.
 * Confirming hides the pop-up and passes control to the UIPackageInfo above it.
 */
#include "ui/package/PopupPackageResult.h"

#include <algorithm>

#include "core/Extensions.h"
#include "data/LanguageData.h"
#include "economy/PackageDataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "ui/common/UIMenuButton.h"
#include "ui/package/UIPackageInfo.h"
#include "ui/package/UIPackageRewardDP.h"

namespace game {

void PopupPackageResult::Awake() {
  UIScrollView::Awake();
  packageMgr = PackageDataManager::CheckInstance();
  // Parts that were not assigned are searched for among the children, hidden ones included; the
  // first match is taken.
  if (!subText) subText = GetComponentInChildren<engine::Text>(true);
  if (!buttonConfirm) buttonConfirm = GetComponentInChildren<UIMenuButton>(true);
  if (UIMenuButton* confirm = buttonConfirm.Get()) {
    // Drops any action the button already had, so that a click runs CheckLoginAlert alone.
    confirm->ClearAction();
    engine::Ref<PopupPackageResult> self(this);
    confirm->SetAction([self] {
      if (PopupPackageResult* popup = self.Get()) popup->CheckLoginAlert();
    });
  }
}

void PopupPackageResult::SetData(const std::vector<Package_list>& boxList,
                                 const Package_Buy_Data& buyData) {
  currentRewardData = boxList;
  currentBuyData = buyData;
}

void PopupPackageResult::OnEnable() {
  SetDP();
}

void PopupPackageResult::SetDP() {
  if (engine::Text* t = subText.Get()) t->SetText(LanguageData::LoadStr("buy_package_notice"));
  if (UIMenuButton* confirm = buttonConfirm.Get()) confirm->SetText(LanguageData::LoadStr("check"));
  const std::size_t n = std::min(currentRewardData.size(), ResultDPs.size());
  if (currentRewardData.size() > ResultDPs.size()) {
    // The grant gave every line; the list can show only as many as it has cells.
    engine::Log::Warning("Package result: {} reward lines, {} cells", currentRewardData.size(),
                         ResultDPs.size());
  }
  for (std::size_t i = 0; i < n; ++i) {
    engine::GameObject* cell = ResultDPs[i].Get();
    if (cell == nullptr) continue;
    cell->SetActive(true);
    if (auto* dp = cell->GetComponent<UIPackageRewardDP>()) dp->SetDP(currentRewardData[i]);
  }
  engine::ScrollRect* scroll = scrollRect.Get();
  engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  if (content == nullptr) return;
  // Hides what an earlier, longer result left on. With 2 rewards, children 2 and up go off, which
  // is right only while ResultDPs keeps the order of the children.
  for (int i = static_cast<int>(n); i < content->ChildCount(); ++i) {
    content->GetChild(i)->GetGameObject().SetActive(false);
  }
  SetHorizonScroll(0);
  // Counted after the hiding above. One cell gives a width of 170, three give 510, and four or
  // more the fixed 680, which is four cells wide.
  const int shown = Extensions::ActiveChildCount(*content);
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&scroll->GetTransform())) {
    rect->SetSizeDelta({shown > 3 ? kScrollWidth : kCellWidth * static_cast<float>(shown), kHeight});
  }
}

void PopupPackageResult::CheckLoginAlert() {
  GetGameObject().SetActive(false);
  // The search includes inactive objects, as this one has just been switched off.
  if (auto* host = GetGameObject().GetComponentInParent<UIPackageInfo>(true)) host->OpenAlert();
}

}  // namespace game
