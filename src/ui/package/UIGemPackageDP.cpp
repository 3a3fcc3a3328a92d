/*
 * Shows one gem package and sells it. SetDP works out the amounts and how many purchases at the
 * double offer are left, then arms the buy button, which passes the row and the offer's state to
 * UIPackageInfo.
 */
#include "ui/package/UIGemPackageDP.h"

#include <string>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "economy/PackageDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "stage/StageManager.h"
#include "ui/common/UIMenuButton.h"
#include "ui/package/UIPackageInfo.h"

namespace game {

void UIGemPackageDP::Awake() {
  UIBase::Awake();
  packageMgr = PackageDataManager::CheckInstance();
}

void UIGemPackageDP::SetDP(const Package_Data& package) {
  ManagerCheck();
  if (packageMgr == nullptr) packageMgr = PackageDataManager::CheckInstance();
  if (packageMgr == nullptr) return;
  const std::vector<Package_list> lines = packageMgr->GetPackageReward(package.package_box);
  if (!lines.empty() && lines.front().type == PackageDataManager::kRewardGem) {
    // The table's quantity is the doubled amount, so the base is half of it: 500 in the row shows
    // 250 as base and 500 as the offer.
    const int doubled = PackageDataManager::RewardValue(lines.front().quantity);
    if (engine::Text* t = rewardBase.Get()) t->SetText(std::to_string(doubled / 2));
    if (engine::Text* t = rewardM.Get()) t->SetText(std::to_string(doubled));
  }

  int used = 0;
  if (DataManager* data = dataMgr.Get()) {
    // Only purchases made at the offer use it up; those at the plain amount are not counted. With
    // a benefit_count of 3 and one such purchase, 2 remain.
    auto bought = data->GetUserDataList<Package_Buy_Data>([&](const Package_Buy_Data& b) {
      return b.packageNum == package.platform_share_num && b.isBenefit;
    });
    if (bought) used = static_cast<int>(bought->size());
  }
  const int remaining = package.benefit_count - used;
  isBenefit = remaining > 0;
  engine::GameObject* box = nullptr;
  if (engine::Text* t = remainCount.Get()) {
    // The count's parent is switched instead of the text, so its frame goes with it when the offer
    // ends.
    if (engine::Transform* parent = t->GetTransform().Parent()) box = &parent->GetGameObject();
    if (isBenefit) {
      t->SetText(
          Extensions::WithValue(LanguageData::LoadStr("sale_count"), std::to_string(remaining)));
    }
  }
  if (box != nullptr) box->SetActive(isBenefit);
  if (engine::Text* t = rewardM.Get()) t->GetGameObject().SetActive(isBenefit);
  if (engine::Image* tag = multiTag.Get()) tag->GetGameObject().SetActive(isBenefit);

  if (UIMenuButton* buy = buttonBuy.Get()) {
    buy->SetText(Extensions::PriceString(package.price_discount));
    buy->ClearAction();
    engine::Ref<UIGemPackageDP> self(this);
    // The row is captured by copy, since the caller's list is gone by the time of the tap.
    // isBenefit is read from the cell at the tap, so it follows the latest SetDP.
    buy->SetAction([self, package] {
      UIGemPackageDP* cell = self.Get();
      if (cell == nullptr) return;
      StageManager* stage = cell->stageMgr.Get();
      UIPackageInfo* info = stage != nullptr ? stage->packageInfo.Get() : nullptr;
      if (info != nullptr) info->BuyPackage(package, cell->isBenefit);
    });
  }
}

}  // namespace game
