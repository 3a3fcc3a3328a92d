/*
 * Fills the shop's gem cells from the package table each time the panel is shown, pairing cells
 * and rows by position.
 */
#include "ui/package/UIGemPackage.h"

#include "data/LanguageData.h"
#include "economy/PackageDataManager.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "ui/package/UIGemPackageDP.h"

namespace game {

void UIGemPackage::Awake() {
  UIBase::Awake();
  packageMgr = PackageDataManager::CheckInstance();
}

void UIGemPackage::SetData() {
  if (engine::Text* t = title.Get()) t->SetText(LanguageData::LoadStr("gem"));
  // The manager may not have existed yet at Awake, so it is looked up again here.
  if (packageMgr == nullptr) packageMgr = PackageDataManager::CheckInstance();
  if (packageMgr == nullptr) return;
  const std::vector<Package_Data> rows = packageMgr->GetPackageList(
      [](const Package_Data& p) { return p.eps_group_main == kGemGroup; });
  for (std::size_t i = 0; i < listDP.size(); ++i) {
    UIGemPackageDP* cell = listDP[i].Get();
    // With six cells and four rows, cells 4 and 5 are hidden and logged; rows beyond the last cell
    // are not shown.
    if (cell == nullptr) continue;
    // A table short of gem rows leaves the cell out rather than selling nothing.
    cell->GetGameObject().SetActive(i < rows.size());
    if (i < rows.size()) {
      cell->SetDP(rows[i]);
    } else {
      engine::Log::Error("Gem packages: no gem row for cell {}", i);
    }
  }
}

}  // namespace game
