#include "economy/PackageDataManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/XmlLoader.h"
#include "engine/Log.h"

namespace game {

void PackageDataManager::Awake() {
  Singleton<PackageDataManager>::Awake();
  if (CheckInstance() != this) return;
  XmlLoader* tables = XmlLoader::CheckInstance();
  if (tables == nullptr) return;
  try {
    listPackageData = XmlTables::ParseDictionaryToList<Package_Data>(tables->PackageList);
  } catch (const std::exception& e) {
    engine::Log::Error("Package table: {}", e.what());
    listPackageData.clear();
  }
}

std::shared_ptr<Package_Data> PackageDataManager::GetDirectPackageByEps(int groupType) const {
  DataManager* data = DataManager::CheckInstance();
  const engine::DateTime now = GetWorld().GetClock().UtcNow();
  std::vector<const Package_Data*> group;
  for (const Package_Data& row : listPackageData) {
    if (row.os != kPlatform || row.best_eps_group != groupType) continue;
    try {
      if (!Extensions::IsCurrentDateInRange(row.start, row.end, now)) continue;
    } catch (const std::exception& e) {
      engine::Log::Warning("Package {} has no sale window: {}", row.platform_share_num, e.what());
      continue;
    }
    group.push_back(&row);
  }
  std::stable_sort(group.begin(), group.end(), [](const Package_Data* a, const Package_Data* b) {
    return a->best_eps_sortnum < b->best_eps_sortnum;
  });
  for (const Package_Data* row : group) {
    if (data != nullptr && data->all_data.user && (SoldOut(*row) || !PreconditionsMet(*row))) {
      continue;
    }
    return std::make_shared<Package_Data>(*row);
  }
  return nullptr;
}

bool PackageDataManager::SoldOut(const Package_Data& package) const {
  if (package.max_buy == 0) return false;
  auto bought =
      DataManager::getInstance()->GetUserDataList<Package_Buy_Data>([&](const Package_Buy_Data& b) {
        return b.packageNum == package.platform_share_num && b.rewardCheck;
      });
  return bought && static_cast<int>(bought->size()) >= package.max_buy;
}

bool PackageDataManager::PreconditionsMet(const Package_Data& package) const {
  std::string_view rest = package.antecedent_package;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string field(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    if (field.empty() || field == "0") continue;
    int number = 0;
    try {
      number = std::stoi(field);
    } catch (const std::exception&) {
      return false;
    }
    auto bought = DataManager::getInstance()->GetUserDataList<Package_Buy_Data>(
        [number](const Package_Buy_Data& b) { return b.packageNum == number; });
    if (!bought || bought->empty()) return false;
  }
  return true;
}

}  // namespace game
