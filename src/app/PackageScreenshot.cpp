/*
 * Reaches a package's info page by simulated taps on the running stage, along buttons the HUD and
 * the shop offer. TapToPackageInfo gets the HUD and the page host from the stage manager,
 * OpenByTaps tries one button after another, and ShownPage reads back what each tap opened. The
 * result is the state of the world itself: the page stays open for the caller, and a page that
 * can't be reached ends in a std::runtime_error. A stage must already be open.
 */
#include "app/PackageScreenshot.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/PackageDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Sprite.h"
#include "engine/UIDriver.h"
#include "engine/World.h"
#include "stage/StageManager.h"
#include "ui/UIMain.h"
#include "ui/common/UIMenuButton.h"
#include "ui/package/UIPackageInfo.h"
#include "ui/package/UIPackageInfoDP.h"
#include "ui/package/UIPackageShop.h"
#include "ui/package/UISpecialPackage.h"
#include "ui/package/UISpecialPackageDP.h"

namespace game {
namespace {

UIPackageInfoDP* ShownPage(const UIPackageInfo& info) {
  for (const auto& page : info.listInfoDP) {
    if (page && page->GetGameObject().ActiveInHierarchy()) return page.Get();
  }
  return nullptr;
}

// Taps `button`; true when it showed `page`, else whatever page it showed is closed again.
bool TapLeadsTo(engine::UIDriver& finger, const UIPackageInfo& info, engine::GameObject& button,
                int page) {
  finger.Tap(button);
  // A page that takes longer than this half second to show counts as not opened.
  finger.Advance(0.5);
  UIPackageInfoDP* shown = ShownPage(info);
  if (shown == nullptr) return false;
  if (static_cast<int>(shown->packageInfoType) == page) return true;
  // Left open, this page could be the one ShownPage finds after the next tap, and that tap would
  // be judged by it.
  if (UIMenuButton* close = shown->buttonClose.Get()) finger.Tap(close->GetGameObject());
  finger.Advance(0.2);
  return false;
}

// Searching with rfind from position 0 tests for a prefix: the folder must start the path, not
// just occur in it.
bool IsPackageOffer(const UIMenuButton& button) {
  const auto* image = button.GetGameObject().GetComponent<engine::Image>();
  return image != nullptr && image->GetSprite() &&
         image->GetSprite()->path.rfind("UI/package/icon/", 0) == 0;
}

// Tries the cheapest way first: offers on the HUD, then the shop's main banner, then its carousel.
// It stops at the first hit, with the page still open.
bool OpenByTaps(engine::World& world, UIMain& hud, const UIPackageInfo& info, int page) {
  engine::UIDriver finger(world);
  for (const auto& ref : hud.directPackages) {
    UIMenuButton* offer = ref.Get();
    if (offer == nullptr || !offer->GetGameObject().ActiveInHierarchy() ||
        !IsPackageOffer(*offer)) {
      continue;
    }
    if (TapLeadsTo(finger, info, offer->GetGameObject(), page)) return true;
  }
  UIMenuButton* shopButton = hud.packageShop.Get();
  UIPackageShop* shop = hud.PackageShopObj.Get();
  if (shopButton == nullptr || shop == nullptr) return false;
  finger.Tap(shopButton->GetGameObject());
  finger.Advance(0.5);
  UISpecialPackage* special = shop->uiSpecialPackage.Get();
  if (special == nullptr) return false;
  if (UISpecialPackageDP* main = special->mainDP.Get();
      main != nullptr && main->GetGameObject().ActiveInHierarchy() && main->buttonBuy &&
      TapLeadsTo(finger, info, main->buttonBuy->GetGameObject(), page)) {
    return true;
  }
  // The shop scrolled down to its carousel, the carousel turned to each banner in turn.
  shop->scrollRect->Content()->SetAnchoredPosition({0, 500});
  // The same index turns the carousel and picks from listDP, so listDP needs an entry for each
  // active banner.
  for (int i = 0; i < special->ActiveBanners(); ++i) {
    special->currentIndex = i;
    special->FocusIdx(i, 0, MoveDirection::Left, false);
    finger.Advance(0.6);
    UISpecialPackageDP* banner = special->listDP[static_cast<std::size_t>(i)].Get();
    if (banner != nullptr && banner->buttonBuy &&
        TapLeadsTo(finger, info, banner->buttonBuy->GetGameObject(), page)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void TapToPackageInfo(engine::World& world, int page, bool bought, bool costumeInfo) {
  StageManager* stage = StageManager::CheckInstance();
  UIMain* hud = stage != nullptr ? stage->GetMainUI() : nullptr;
  UIPackageInfo* info = stage != nullptr ? stage->packageInfo.Get() : nullptr;
  if (hud == nullptr || info == nullptr) throw std::runtime_error("no HUD or package info host");
  if (!OpenByTaps(world, *hud, *info, page)) {
    throw std::runtime_error("no tap leads to package page " + std::to_string(page));
  }
  // Not null here: OpenByTaps returned true on seeing this page, and no frame has run since.
  UIPackageInfoDP* shown = ShownPage(*info);
  engine::UIDriver finger(world);
  // This branch returns or throws, so costumeInfo wins when bought is set too.
  if (costumeInfo) {
    const PackageDataManager* packages = PackageDataManager::getInstance();
    const std::optional<Package_Data> package = packages->GetPackageData(page);
    const std::vector<Package_list> lines =
        package ? packages->GetPackageReward(package->package_box) : std::vector<Package_list>{};
    // Reward line i belongs to slot i. With three lines and two slots, only 0 and 1 are looked at;
    // an unknown package has no lines and ends in the throw.
    for (std::size_t i = 0; i < lines.size() && i < shown->DPs.size(); ++i) {
      if (lines[i].type != PackageDataManager::kRewardCostume || !shown->DPs[i]) continue;
      finger.Tap(*shown->DPs[i]);
      finger.Advance(0.5);
      return;
    }
    throw std::runtime_error("package page " + std::to_string(page) + " gives no costume");
  }
  if (!bought) return;
  finger.Tap(shown->buttonBuy1->GetGameObject());
  finger.Advance(0.5);
}

}  // namespace game
