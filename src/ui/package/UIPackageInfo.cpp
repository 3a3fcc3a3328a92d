/*
 * Hosts the package pages and their pop-ups and carries a purchase from the tap to the granted
 * reward. BuyPackage asks the store and waits for its callback; a paid result goes to
 * GrantPackage, which gives the contents and records the purchase under its transaction id. That
 * id keeps a receipt delivered twice from being granted twice. The opening methods bring this
 * object to the front before they show a page or pop-up.
 */
#include "ui/package/UIPackageInfo.h"

#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "economy/PackageDataManager.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/package/PopupPackageAlert.h"
#include "ui/package/PopupPackageResult.h"
#include "ui/package/PopupRewardInfo.h"
#include "ui/package/UIPackageInfoDP.h"

namespace game {
namespace {

// Asks for the part's own switch, whatever its parents' state; a missing part counts as not shown.
bool ShownSelf(const engine::Component* part) {
  return part != nullptr && part->GetGameObject().ActiveSelf();
}

}  // namespace

void UIPackageInfo::Awake() {
  UIBase::Awake();
  packageMgr = PackageDataManager::CheckInstance();
  listInfoDP.clear();
  // Pages start hidden, so the search must include inactive children.
  for (UIPackageInfoDP* page : GetComponentsInChildren<UIPackageInfoDP>(true)) {
    listInfoDP.emplace_back(page);
  }
}

// Opens the first page whose packageInfoType equals type. The same number is the key of the
// package row, which must exist before anything is shown.
void UIPackageInfo::OpenDP(int type) {
  for (const engine::Ref<UIPackageInfoDP>& ref : listInfoDP) {
    UIPackageInfoDP* page = ref.Get();
    if (page == nullptr || static_cast<int>(page->packageInfoType) != type) continue;
    if (packageMgr == nullptr) packageMgr = PackageDataManager::CheckInstance();
    // A page without its package would offer nothing to buy.
    if (packageMgr == nullptr || !packageMgr->GetPackageData(type)) {
      engine::Log::Error("Package page {} has no package row: not opened", type);
      return;
    }
    ComeForward();
    page->GetGameObject().SetActive(true);
    return;
  }
  engine::Log::Warning("No package page {}", type);
}

void UIPackageInfo::OpenResult(const std::vector<Package_list>& boxData,
                               const Package_Buy_Data& buyData) {
  // Kept even when there is no pop-up to show them, so the last grant's lines and record stay
  // readable here.
  resultLines = boxData;
  resultBuyData = std::make_shared<Package_Buy_Data>(buyData);
  PopupPackageResult* result = resultPopup.Get();
  if (result == nullptr) return;
  result->SetData(boxData, buyData);
  ComeForward();
  // Shown again when it already was, so that it lists this grant.
  result->GetGameObject().SetActive(false);
  result->GetGameObject().SetActive(true);
}

void UIPackageInfo::OpenAlert() {
  PopupPackageAlert* alert = alertPopup.Get();
  if (alert == nullptr) return;
  ComeForward();
  alert->GetGameObject().SetActive(true);
}

void UIPackageInfo::ComeForward() {
  // Other screens than the package shop sell packages and show rewards (the daily special
  // shop, the location pass, the help character's screen); whichever is open, the page or
  // pop-up must lie above it, or its buttons could not be reached.
  GetTransform().SetAsLastSibling();
}

PopupRewardInfo* UIPackageInfo::RewardInfo() const {
  return GetComponentInChildren<PopupRewardInfo>(true);
}

// The panel is filled before it is switched off and on, so that its enabling already finds the new
// values, even if it was open.
void UIPackageInfo::OpenRewardInfo(int type, int value, int level) {
  PopupRewardInfo* info = RewardInfo();
  if (info == nullptr) {
    engine::Log::Warning("No reward info panel for {} {}", type, value);
    return;
  }
  info->SetData(type, value, level);
  ComeForward();
  info->GetGameObject().SetActive(false);
  info->GetGameObject().SetActive(true);
}

bool UIPackageInfo::CheckActiveUI() const {
  for (const engine::Ref<UIPackageInfoDP>& page : listInfoDP) {
    if (ShownSelf(page.Get())) return true;
  }
  return ShownSelf(resultPopup.Get()) || ShownSelf(alertPopup.Get());
}

namespace {

// Shows a notice with one button. The button looks the pop-up up again when pressed rather than
// holding on to box, which may be gone by then.
void Tell(const char* key) {
  CommonPopupBase* box = CommonPopupBase::CheckInstance();
  if (box == nullptr) return;
  box->Create()
      ->TitleImg("UI/Alert", 1.0f)
      ->Title(LanguageData::LoadStr("package"))
      ->MainText(LanguageData::LoadStr(key))
      ->OneButton(LanguageData::LoadStr("check"),
                  [] {
                    if (auto* shown = CommonPopupBase::CheckInstance()) shown->CloseUI();
                  })
      ->Show();
}

}  // namespace

void UIPackageInfo::TellNotBought(bool cancelled) {
  Tell(cancelled ? "package_buy_cancel" : "package_buy_fail");
}

void UIPackageInfo::TellNotGranted() {
  Tell("package_grant_fail");
}

void UIPackageInfo::BuyPackage(const Package_Data& package, bool isBenefit) {
  BuyPackage(package, isBenefit, {});
}

// done may be empty. Otherwise it gets true only when this call's purchase was granted; a call
// ignored because another is open never reaches it.
void UIPackageInfo::BuyPackage(const Package_Data& package, bool isBenefit,
                               std::function<void(bool)> done) {
  // A second tap while the store still asks the player would sell the package twice.
  if (purchasePending_) {
    engine::Log::Info("Purchase of {} asked while another is open: ignored", package.package_code);
    return;
  }
  // Set before the store is called: a store that answers at once would otherwise clear the flag
  // first and leave it set for good.
  purchasePending_ = true;
  engine::Ref<UIPackageInfo> self(this);
  engine::Services::GetStore().Purchase(
      package.package_code, [self, package, isBenefit, done](const engine::PurchaseResult& result) {
        // Cleared before the outcome is looked at, so each way out of the callback, paid or not,
        // allows the next purchase, even one started from done.
        if (UIPackageInfo* host = self.Get()) host->purchasePending_ = false;
        auto finish = [&done](bool granted) {
          if (done) done(granted);
        };
        if (!result.IsPaid()) {
          const bool cancelled = result.state == engine::PurchaseState::Cancelled;
          engine::Log::Info("Purchase of {} not paid: {}", package.package_code,
                            cancelled ? "cancelled" : result.error);
          TellNotBought(cancelled);
          finish(false);
          return;
        }
        UIPackageInfo* info = self.Get();
        if (info == nullptr) {
          // The transaction stays unacknowledged; the store delivers it again.
          engine::Log::Error("Purchase {} paid with no package host", result.transactionId);
          finish(false);
          return;
        }
        if (info->packageMgr == nullptr) info->packageMgr = PackageDataManager::CheckInstance();
        // A replayed receipt was granted before: nothing more, and nothing to tell.
        const bool replayed = info->packageMgr != nullptr &&
                              info->packageMgr->IsTransactionGranted(result.transactionId);
        const bool granted = info->GrantPackage(package, isBenefit, result.transactionId);
        if (!granted && !replayed) TellNotGranted();
        // A replayed receipt reports false here as a failed grant does, so false does not tell the
        // caller that payment failed.
        finish(granted);
      });
}

// Returns true only if the contents were given and recorded by this call. An id granted before
// gives false and changes nothing.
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
  // UIGemPackageDP counts used offers by this number together with isBenefit, so both must be
  // stored as they were at the purchase.
  record->packageNum = package.platform_share_num;
  // Holds the store's transaction id, not the package_code the purchase was made with.
  record->packageCode = transactionId;
  record->isBenefit = isBenefit;
  record->buyTime = GetWorld().GetClock().UtcNow();
  record->rewardCheck = true;
  record->processResult = 0;
  // The contents come first, the record after: a package that could not be given leaves no
  // purchase in the user's data, and so does not use up one of the limited offers.
  if (!packageMgr->GivePackage(*record)) return false;
  data->SetUserPackage(record);
  return true;
}

}  // namespace game
