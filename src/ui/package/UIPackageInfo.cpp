#include "ui/package/UIPackageInfo.h"

#include "data/DataManager.h"
#include "economy/PackageDataManager.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Store.h"
#include "engine/World.h"

namespace game {

void UIPackageInfo::Awake() {
  UIBase::Awake();
  packageMgr = PackageDataManager::CheckInstance();
}

void UIPackageInfo::OpenDP(int type) {
  engine::Log::Info("Package page {} asked for", type);
}

void UIPackageInfo::OpenResult(const std::vector<Package_list>& boxData,
                               const Package_Buy_Data& buyData) {
  resultLines = boxData;
  resultBuyData = std::make_shared<Package_Buy_Data>(buyData);
}

void UIPackageInfo::OpenRewardInfo(int type, int value, int level) {
  engine::Log::Info("Reward info {} {} {} asked for", type, value, level);
}

bool UIPackageInfo::CheckActiveUI() const {
  return false;
}

void UIPackageInfo::BuyPackage(const Package_Data& package, bool isBenefit) {
  engine::Ref<UIPackageInfo> self(this);
  engine::Services::GetStore().Purchase(
      package.package_code, [self, package, isBenefit](const engine::PurchaseResult& result) {
        if (!result.IsPaid()) {
          engine::Log::Info("Purchase of {} not paid: {}", package.package_code,
                            result.error.empty() ? "cancelled" : result.error);
          return;
        }
        UIPackageInfo* info = self.Get();
        if (info == nullptr) {
          // The transaction stays unacknowledged; the store delivers it again.
          engine::Log::Error("Purchase {} paid with no package host", result.transactionId);
          return;
        }
        info->GrantPackage(package, isBenefit, result.transactionId);
      });
}

bool UIPackageInfo::GrantPackage(const Package_Data& package, bool isBenefit,
                                 const std::string& transactionId) {
  if (packageMgr == nullptr) packageMgr = PackageDataManager::CheckInstance();
  DataManager* data = DataManager::CheckInstance();
  if (packageMgr == nullptr || data == nullptr) return false;
  if (packageMgr->IsTransactionGranted(transactionId)) {
    engine::Log::Warning("Purchase {} was granted already", transactionId);
    return false;
  }
  auto record = std::make_shared<Package_Buy_Data>();
  record->packageNum = package.platform_share_num;
  record->packageCode = transactionId;
  record->isBenefit = isBenefit;
  record->buyTime = GetWorld().GetClock().UtcNow();
  record->rewardCheck = true;
  record->processResult = 0;
  if (!packageMgr->GivePackage(*record)) return false;
  data->SetUserPackage(record);
  return true;
}

}  // namespace game
