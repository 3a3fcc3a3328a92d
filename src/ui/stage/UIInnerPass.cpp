#include "ui/stage/UIInnerPass.h"

#include <string>
#include <vector>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/Package_Buy_Data.h"
#include "data/Stage_Data.h"
#include "economy/AddDataManager.h"
#include "economy/PackageDataManager.h"
#include "engine/Analytics.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "stage/StageManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/common/UIMenuButton.h"
#include "ui/package/UIPackageInfo.h"
#include "ui/stage/UIInnerPassDP.h"
#include "ui/stage/UILocationPass.h"
#include "ui/stage/UIStage.h"

namespace game {
namespace {

// The n-th label (0 first) in the button's subtree, hidden ones included.
engine::Text* LabelOf(UIMenuButton& button, std::size_t n) {
  std::vector<engine::Text*> labels = button.GetComponentsInChildren<engine::Text>(true);
  return n < labels.size() ? labels[n] : nullptr;
}

bool HoldsGrantedPurchase(DataManager& data, int packageNum) {
  SaveList<Package_Buy_Data> bought =
      data.GetUserDataList<Package_Buy_Data>([packageNum](const Package_Buy_Data& r) {
        return r.packageNum == packageNum && r.rewardCheck;
      });
  return bought && !bought->empty();
}

}  // namespace

std::optional<Package_Data> UIInnerPass::PassPackage(int locationNum) {
  const PackageDataManager* packages = PackageDataManager::CheckInstance();
  if (packages == nullptr) return std::nullopt;
  std::vector<Package_Data> rows = packages->GetPackageList([locationNum](const Package_Data& p) {
    return p.package_type == kPassPackageType && p.sub_type == locationNum;
  });
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

void UIInnerPass::Awake() {
  UIScrollView::Awake();
  addDataMgr = AddDataManager::CheckInstance();
}

void UIInnerPass::InitData(int locationNum) {
  if (UIMenuButton* close = buttonClose.Get()) {
    close->ClearAction();
    close->SetCloseUI(&GetGameObject());
  }
  focusLocation = locationNum;
  if (engine::GameObject* backs = locationBg.Get()) {
    engine::Transform& t = backs->GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
      t.GetChild(i)->GetGameObject().SetActive(i == locationNum - 1);
    }
  }
  // A track opens without the result of an earlier claim over it.
  if (engine::GameObject* popup = rewardPopup.Get()) popup->SetActive(false);
  if (engine::GameObject* back = rewardBg.Get()) back->SetActive(false);
  if (GetGameObject().ActiveSelf()) {
    OnEnable();
  } else {
    GetGameObject().SetActive(true);
  }
}

void UIInnerPass::OnEnable() {
  UIScrollView::OnEnable();
  if (focusLocation <= 0) return;
  SetData();
  LoadStringData();
  SetDP();
  TutorialScrollCheck();
  engine::Services::GetAnalytics().LogEvent("open_UI", "pass");
}

void UIInnerPass::SetData() {
  UIMenuButton* buy = buttonBuy.Get();
  if (buy == nullptr) return;
  buy->ClearAction();
  engine::Ref<UIInnerPass> self(this);
  buy->SetAction([self] {
    if (UIInnerPass* track = self.Get()) track->GetGameObject().SetActive(false);
  });
  passPackage_ = PassPackage(focusLocation);
  DataManager* data = DataManager::CheckInstance();
  if (!passPackage_) {
    engine::Log::Error("Location {} has no pass package to sell", focusLocation);
    buy->GetGameObject().SetActive(false);
    return;
  }
  // A pass made premium by another package is not sold again.
  const bool owned =
      data != nullptr && (HoldsGrantedPurchase(*data, passPackage_->platform_share_num) ||
                          data->GetUserPassData(focusLocation)->isPremium);
  buy->GetGameObject().SetActive(!owned);
  if (owned) return;
  const Package_Data package = *passPackage_;
  buy->SetAction([package] {
    StageManager* stage = StageManager::CheckInstance();
    UIPackageInfo* info = stage != nullptr ? stage->packageInfo.Get() : nullptr;
    if (info == nullptr) {
      engine::Log::Error("No package host to sell the pass package {}", package.platform_share_num);
      return;
    }
    info->BuyPackage(package, true);
  });
}

void UIInnerPass::LoadStringData() {
  const DataManager* data = DataManager::CheckInstance();
  const Local_Area* area = data != nullptr ? data->GetLocalArea(focusLocation) : nullptr;
  const std::string name =
      area != nullptr ? LanguageData::LoadStr(area->local_name) : std::string();
  if (engine::Text* t = title.Get()) t->SetText(name + " " + LanguageData::LoadStr("local_pass"));
  if (engine::Text* t = titleFree.Get()) t->SetText(LanguageData::LoadStr("local_free_pass"));
  if (engine::Text* t = titlePremium.Get()) t->SetText(LanguageData::LoadStr("local_pre_pass"));
  UIMenuButton* buy = buttonBuy.Get();
  if (buy == nullptr) return;
  if (engine::Text* caption = LabelOf(*buy, 0)) {
    caption->SetText(LanguageData::LoadStr("local_pre_pass_on"));
  }
  if (engine::Text* price = LabelOf(*buy, 1); price != nullptr && passPackage_) {
    price->SetText(Extensions::PriceString(passPackage_->price_discount));
  }
}

void UIInnerPass::SetDP() {
  DataManager* data = DataManager::CheckInstance();
  if (addDataMgr.Get() == nullptr) addDataMgr = AddDataManager::CheckInstance();
  AddDataManager* add = addDataMgr.Get();
  if (data == nullptr || add == nullptr) return;
  const int location = focusLocation;
  const std::vector<Pass_Data> rows =
      add->GetPassData([location](const Pass_Data& row) { return row.local_num == location; });
  if (rows.size() > listInnerPassDP.size()) {
    engine::Log::Warning("Location {} has {} pass rows for {} stage rows; the rest are not shown",
                         location, rows.size(), listInnerPassDP.size());
  }
  const std::shared_ptr<Pass> userData = data->GetUserPassData(location);
  TutorialManager* tutorial = TutorialManager::CheckInstance();
  const bool lightClaim =
      tutorial != nullptr && data->GetTutorialStep() == UILocationPass::kTutorialStep;
  bool lit = false;
  for (std::size_t i = 0; i < listInnerPassDP.size(); ++i) {
    UIInnerPassDP* cell = listInnerPassDP[i].Get();
    if (cell == nullptr) continue;
    // A location with fewer rows than stage cells leaves the rest empty.
    cell->GetGameObject().SetActive(i < rows.size());
    if (i >= rows.size()) continue;
    const Pass_Data& row = rows[i];
    const bool open = location < data->location ||
                      (location == data->location && data->stage >= row.target_stage);
    cell->SetDP(row, *userData, open);
    // The pass step points at a free reward that a tap still pays: rewards claimed before
    // the step leave their buttons inert.
    if (lightClaim && !lit && open && userData->rewardFreeStage < row.target_stage) {
      if (UIMenuButton* free = cell->btnFreeGet.Get()) {
        tutorial->targets[UILocationPass::kTutorialClaimSlot] = &free->GetTransform();
        lit = true;
      }
    }
  }
}

void UIInnerPass::RewardPopup(int price) {
  if (engine::Text* t = rewardPopupTitle.Get())
    t->SetText(LanguageData::LoadStr("local_pass_reward"));
  if (engine::Text* t = rewardPopupSubText.Get())
    t->SetText(LanguageData::LoadStr("receive_reward"));
  if (engine::Text* t = rewardPopupPrice.Get()) t->SetText(std::to_string(price));
  engine::GameObject* popup = rewardPopup.Get();
  engine::GameObject* back = rewardBg.Get();
  if (popup != nullptr) {
    if (auto* check = popup->GetComponentInChildren<UIMenuButton>(true)) {
      check->SetText(LanguageData::LoadStr("check"));
      check->ClearAction();
      engine::Ref<engine::GameObject> hideBack(back);
      engine::Ref<engine::GameObject> hidePopup(popup);
      check->SetAction([hideBack] {
        if (engine::GameObject* b = hideBack.Get()) b->SetActive(false);
      });
      check->SetAction([hidePopup] {
        if (engine::GameObject* p = hidePopup.Get()) p->SetActive(false);
      });
    }
  }
  if (back != nullptr) back->SetActive(true);
  if (popup != nullptr) popup->SetActive(true);
  SetDP();
  TutorialScrollCheck();
  if (auto* passes = GetGameObject().GetComponentInParent<UILocationPass>(true)) passes->Refresh();
  if (auto* map = GetGameObject().GetComponentInParent<UIStage>(true)) map->UpdatePassButton();
}

}  // namespace game
