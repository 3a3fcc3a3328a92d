#include "ui/stage/UIUpgradeDP.h"

#include <utility>

#include "data/LanguageData.h"
#include "engine/Text.h"
#include "stage/OrderManager.h"
#include "ui/common/UIMenuButton.h"

namespace game {

void UIUpgradeDP::SetDirectDP(std::shared_ptr<Upgrade_Data> upgrade) {
  upData = std::move(upgrade);
  if (!upData) return;
  if (engine::Text* name = upgradeName.Get()) {
    name->SetText(LanguageData::LoadStr(upData->upgradeName.value_or("")));
  }
  UIMenuButton* buy = button.Get();
  if (buy == nullptr) return;
  const CustomNumeric price = OrderManager::GetUpgradePrice(*upData);
  buy->SetCost(price, false);
  buy->SetText(price.ToString());
  std::weak_ptr<Upgrade_Data> bound = upData;
  buy->SetAction([bound] {
    std::shared_ptr<Upgrade_Data> up = bound.lock();
    OrderManager* orders = OrderManager::CheckInstance();
    if (up && orders != nullptr) orders->UpgradeProcess(up, true);
  });
}

}  // namespace game
