/*
 * Fills one package cell with its title, prices, banner picture, discount tag and rewards, and
 * links its button to the package's info page. SetDP can be called again on the same cell with
 * another package, so each optional part is switched both on and off instead of being left as it
 * was.
 */
#include "ui/package/UISpecialPackageDP.h"

#include "core/Extensions.h"
#include "data/LanguageData.h"
#include "economy/PackageDataManager.h"
#include "engine/Analytics.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "stage/StageManager.h"
#include "ui/common/UIMenuButton.h"
#include "ui/package/UIPackageRewardDP.h"

namespace game {

void UISpecialPackageDP::SetDP(const Package_Data& package) {
  ManagerCheck();
  if (engine::Text* t = title.Get()) t->SetText(LanguageData::LoadStr(package.package_name));
  if (UIMenuButton* buy = buttonBuy.Get()) {
    buy->SetText(Extensions::PriceString(package.price_discount));
    // The previous package's action is removed before the new one is set. The lambda keeps its own
    // copy of the package because the caller's list may be gone by the time of the click.
    buy->ClearAction();
    engine::Ref<UISpecialPackageDP> self(this);
    buy->SetAction([self, package] {
      if (UISpecialPackageDP* cell = self.Get()) cell->OpenShopPackage(package);
    });
  }
  if (engine::Image* picture = banner.Get()) {
    Extensions::SetImgSprite(*picture, "UI/package/banner/" + package.banner_image, false);
  }
  if (engine::Text* struck = discountPrice.Get()) {
    // The button carries price_discount, and the full price appears beside it only when that value
    // is not zero.
    struck->GetGameObject().SetActive(package.price_discount != 0);
    if (package.price_discount != 0) struck->SetText(Extensions::PriceString(package.price));
  }
  if (engine::Text* per = discountPer.Get()) {
    if (engine::Transform* tag = per->GetTransform().Parent()) {
      // The discount is compared as text, so only exactly "0%" hides the tag. The tag's second
      // child is an extra mark for sale tag type 2.
      const bool shown = package.discount != "0%";
      tag->GetGameObject().SetActive(shown);
      if (shown) {
        if (tag->ChildCount() > 1) {
          tag->GetChild(1)->GetGameObject().SetActive(package.banner_sale_tag_type == 2);
        }
        per->SetText(package.discount);
      }
    }
  }
  std::vector<Package_list> lines;
  if (PackageDataManager* packages = PackageDataManager::CheckInstance()) {
    lines = packages->GetPackageReward(package.package_box);
  }
  // Cells without a reward line are hidden, and lines beyond the number of cells are not shown.
  // Without a PackageDataManager the list is empty and all reward cells go off.
  for (std::size_t i = 0; i < DPs.size(); ++i) {
    engine::GameObject* cell = DPs[i].Get();
    if (cell == nullptr) continue;
    cell->SetActive(i < lines.size());
    if (i >= lines.size()) continue;
    if (auto* reward = cell->GetComponent<UIPackageRewardDP>()) reward->SetDP(lines[i]);
  }
}

void UISpecialPackageDP::OpenShopPackage(const Package_Data& package) {
  // The page is looked up by page_os_share. The analytics event is logged even when there is no
  // StageManager to open it.
  if (StageManager* stage = stageMgr.Get()) stage->OpenPackageInfo(package.page_os_share);
  engine::Services::GetAnalytics().LogEvent("package", "banner");
}

}  // namespace game
