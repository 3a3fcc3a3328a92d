/*
 * Loads the package and reward tables at start-up, answers shop queries by scanning them in table
 * order, and grants the contents of a bought package. Sale queries narrow by platform, group and
 * date before they consult the player's purchase records in DataManager. A grant runs from package
 * number to row, to box, to reward lines. GivePackage neither asks IsTransactionGranted nor sets
 * rewardCheck; both stay with its caller.
 */
#include "economy/PackageDataManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include <charconv>
#include <limits>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/XmlLoader.h"
#include "economy/CostumeDataManager.h"
#include "engine/Log.h"
#include "stage/StageManager.h"
#include "ui/package/UIPackageInfo.h"

namespace game {

void PackageDataManager::Awake() {
  Singleton<PackageDataManager>::Awake();
  // A second instance stops here and loads nothing.
  if (CheckInstance() != this) return;
  XmlLoader* tables = XmlLoader::CheckInstance();
  if (tables == nullptr) return;
  // Each table has its own try block, so a failure in one leaves the other usable; the failed list
  // ends up empty.
  try {
    listPackageData = XmlTables::ParseDictionaryToList<Package_Data>(tables->PackageList);
  } catch (const std::exception& e) {
    engine::Log::Error("Package table: {}", e.what());
    listPackageData.clear();
  }
  try {
    listPackageReward = XmlTables::ParseDictionaryToList<Package_list>(tables->RewardList);
  } catch (const std::exception& e) {
    engine::Log::Error("Package reward table: {}", e.what());
    listPackageReward.clear();
  }
}

std::vector<Package_Data> PackageDataManager::GetPackageList(
    const std::function<bool(const Package_Data&)>& condition) const {
  std::vector<Package_Data> out;
  for (const Package_Data& row : listPackageData) {
    // An empty std::function throws when called, so it is tested first.
    if (!condition || condition(row)) out.push_back(row);
  }
  return out;
}

std::vector<Package_Data> PackageDataManager::GetPackageListByEps(int groupMain,
                                                                  int groupSub) const {
  DataManager* data = DataManager::CheckInstance();
  // Read once, so all rows are judged at the same instant.
  const engine::DateTime now = GetWorld().GetClock().UtcNow();
  std::vector<Package_Data> out;
  for (const Package_Data& row : listPackageData) {
    if (row.os != kPlatform || row.eps_group_main != groupMain || row.eps_group_sub != groupSub) {
      continue;
    }
    try {
      // Dates that cannot be read throw; that row counts as not on sale and the rest are still
      // listed.
      if (!Extensions::IsCurrentDateInRange(row.start, row.end, now)) continue;
    } catch (const std::exception& e) {
      engine::Log::Warning("Package {} has no sale window: {}", row.platform_share_num, e.what());
      continue;
    }
    // Without user data there are no purchases to count, so this filter is skipped and the package
    // stays listed.
    if (data != nullptr && data->all_data.user && SoldOut(row)) continue;
    out.push_back(row);
  }
  return out;
}

std::optional<Package_Data> PackageDataManager::GetPackageData(int page) const {
  for (const Package_Data& row : listPackageData) {
    if (row.page_os_share == page) return row;
  }
  return std::nullopt;
}

std::optional<Package_Data> PackageDataManager::GetPackageByNum(int platformShareNum) const {
  for (const Package_Data& row : listPackageData) {
    if (row.platform_share_num == platformShareNum) return row;
  }
  return std::nullopt;
}

std::vector<Package_list> PackageDataManager::GetPackageReward(int box) const {
  std::vector<Package_list> out;
  for (const Package_list& line : listPackageReward) {
    if (line.box_num == box) out.push_back(line);
  }
  return out;
}

// With two main packages, one granted purchase still answers true and two answer false. Platform,
// dates and max_buy play no part.
bool PackageDataManager::IsPurchaseAvailable(int groupMain) const {
  DataManager* data = DataManager::CheckInstance();
  bool any = false;
  for (const Package_Data& row : listPackageData) {
    if (row.eps_group_main != groupMain || row.eps_group_sub != 0) continue;
    any = true;
    if (data == nullptr || !data->all_data.user) return true;
    auto granted = data->GetUserData<Package_Buy_Data>([&](const Package_Buy_Data& b) {
      return b.packageNum == row.platform_share_num && b.rewardCheck;
    });
    if (!granted) return true;
  }
  return !any;
}

bool PackageDataManager::IsTransactionGranted(const std::string& transactionId) const {
  DataManager* data = DataManager::CheckInstance();
  // An empty id is turned away first, or it would match a granted record whose packageCode is
  // empty. False can also mean that no user data is loaded.
  if (transactionId.empty() || data == nullptr || !data->all_data.user) return false;
  return data->GetUserData<Package_Buy_Data>([&](const Package_Buy_Data& b) {
    return b.rewardCheck && b.packageCode == transactionId;
  }) != nullptr;
}

std::vector<std::string> PackageDataManager::RewardFields(const std::string& quantity) {
  std::vector<std::string> fields;
  std::string_view rest = quantity;
  // Adds a field before testing for the end, so the result has at least one: "" gives one empty
  // field and "5," gives "5" and "". Callers rely on this when they take the first field
  // unchecked.
  while (true) {
    const std::size_t comma = rest.find(',');
    fields.emplace_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  return fields;
}

namespace {

std::optional<int> ParseInt(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "12x", empty text and values outside int all give none.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

int PackageDataManager::RewardValue(const std::string& quantity) {
  // "7,3" gives 7. GivePackage uses ParseInt instead, because it must tell a real 0 from a line
  // that does not parse.
  return ParseInt(RewardFields(quantity).front()).value_or(0);
}

bool PackageDataManager::GivePackage(const Package_Buy_Data& buyData) {
  std::optional<Package_Data> package = GetPackageByNum(buyData.packageNum);
  if (!package) {
    engine::Log::Error("Package {} has no row: nothing granted", buyData.packageNum);
    return false;
  }
  DataManager* data = DataManager::getInstance();
  CostumeDataManager* costumes = CostumeDataManager::CheckInstance();
  const std::vector<Package_list> lines = GetPackageReward(package->package_box);
  // Applies to gem lines only; the division drops the remainder, so 301 becomes 150.
  const bool halve = package->benefit == 1 && !buyData.isBenefit;

  // Every line is checked before the first is granted, so a broken one grants nothing.
  struct Grant {
    int type;
    int value;
    int count;
  };
  std::vector<Grant> grants;
  // Running balance across all gem lines, in 64 bits so the sum can pass the int range and be
  // caught. From 2147483000, a line of 500 passes, but a second one reaches 2147484000 and refuses
  // the package.
  long long gems = data->GetCurrentGem();
  for (const Package_list& line : lines) {
    const std::vector<std::string> fields = RewardFields(line.quantity);
    // Kinds that carry no number keep value 0 and count 1.
    Grant g{line.type, 0, 1};
    auto refuse = [&](std::string_view why) {
      engine::Log::Error("Package {} line {} ({}): {}; nothing granted",
                         package->platform_share_num, line.num, line.quantity, why);
      return false;
    };
    switch (line.type) {
      case kRewardGem: {
        std::optional<int> amount = ParseInt(fields[0]);
        if (!amount || *amount < 0) return refuse("not a gem amount");
        g.value = halve ? *amount / 2 : *amount;
        gems += g.value;
        if (gems > std::numeric_limits<int>::max()) return refuse("gems past the counter");
        break;
      }
      case kRewardBag:
      case kRewardCostume: {
        std::optional<int> value = ParseInt(fields[0]);
        // A missing count means one: "12" is one of 12 and "12,3" is three. A count of 0 is
        // accepted.
        std::optional<int> count = fields.size() > 1 ? ParseInt(fields[1]) : std::optional<int>(1);
        if (!value || !count || *count < 0) return refuse("not a kind and count");
        // The grant loop uses costumes without a null check and relies on this test.
        if (line.type == kRewardCostume &&
            (costumes == nullptr || costumes->GetCostumeDataByIdx(*value) == nullptr)) {
          return refuse("no such costume");
        }
        g.value = *value;
        g.count = *count;
        break;
      }
      case kRewardPass: {
        std::optional<int> location = ParseInt(fields[0]);
        if (!location) return refuse("not a location");
        g.value = *location;
        break;
      }
      // The quantity of the remaining kinds is not parsed. An unknown kind does not refuse the
      // package; it only logs a warning in the grant loop.
      default:
        break;
    }
    grants.push_back(g);
  }

  // Nothing in this loop refuses any more; all refusals happen above, before player data changes.
  for (const Grant& g : grants) {
    switch (g.type) {
      case kRewardGem:
        data->SetUserGemData(g.value);
        break;
      case kRewardBag: {
        auto bag = std::make_shared<ShoppingBag>();
        bag->bagType = g.value;
        bag->quantity = g.count;
        data->UpdateUserBagData(bag);
        break;
      }
      case kRewardCostume:
        for (int i = 0; i < g.count; ++i) costumes->GiveCostume(g.value);
        break;
      case kRewardAdSkip:
        data->AdSkip();
        break;
      case kRewardBase:
        data->OnBaseReward();
        break;
      case kRewardPass:
        data->MakeUserPassData(g.value, true);
        break;
      default:
        engine::Log::Warning("Package {}: reward kind {} grants nothing",
                             package->platform_share_num, g.type);
        break;
    }
  }
  // Showing the result is optional: without a stage or window the grant still stands. The window
  // gets the table's lines, with gem amounts before halving, and the purchase record.
  if (StageManager* stage = StageManager::CheckInstance()) {
    if (UIPackageInfo* info = stage->packageInfo.Get()) info->OpenResult(lines, buyData);
  }
  return true;
}

std::shared_ptr<Package_Data> PackageDataManager::GetDirectPackageByEps(int groupType) const {
  DataManager* data = DataManager::CheckInstance();
  const engine::DateTime now = GetWorld().GetClock().UtcNow();
  // Points into listPackageData, which must not change until the chosen row is copied below.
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
  // Stable, so rows with equal sort numbers keep table order.
  std::stable_sort(group.begin(), group.end(), [](const Package_Data* a, const Package_Data* b) {
    return a->best_eps_sortnum < b->best_eps_sortnum;
  });
  for (const Package_Data* row : group) {
    // If the row sorted first is sold out and the second lacks a preceding purchase, the third is
    // offered. Without user data the first is taken as it is.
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
  // No list counts as nothing bought. With max_buy 2, one granted record leaves the package on
  // sale and a second ends it.
  return bought && static_cast<int>(bought->size()) >= package.max_buy;
}

// All listed packages are required: "101,0,102" needs both 101 and 102, while an empty string
// needs none.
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
      // An entry that is no number, or too large for int, counts as unmet and holds the package
      // back.
      return false;
    }
    // Unlike SoldOut, this counts a record whether or not its reward was granted.
    auto bought = DataManager::getInstance()->GetUserDataList<Package_Buy_Data>(
        [number](const Package_Buy_Data& b) { return b.packageNum == number; });
    if (!bought || bought->empty()) return false;
  }
  return true;
}

}  // namespace game
