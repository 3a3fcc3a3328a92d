#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "data/Package_Buy_Data.h"
#include "economy/Package_Data.h"

namespace game {

// The package table for the whole run: which packages are on sale and featured.
//
class PackageDataManager : public Singleton<PackageDataManager> {
 public:
  // This platform's number in the table's `os` column.
  static constexpr int kPlatform = 1;

  // Reward kinds of a package line.
  static constexpr int kRewardGem = 2;
  static constexpr int kRewardBag = 3;
  static constexpr int kRewardCostume = 4;
  static constexpr int kRewardAdSkip = 9;
  static constexpr int kRewardBase = 10;
  static constexpr int kRewardPass = 11;

  // The package rows and the reward lines, in table order.
  std::vector<Package_Data> listPackageData;
  std::vector<Package_list> listPackageReward;

  // The rows that match (all without a condition), table order; no date or platform filter.
  std::vector<Package_Data> GetPackageList(
      const std::function<bool(const Package_Data&)>& condition = {}) const;
  // This platform's packages on sale now in that shop group, table order, sold-out ones
  // left out.
  std::vector<Package_Data> GetPackageListByEps(int groupMain, int groupSub) const;
  // The first row of an info page; none when no row carries that page.
  std::optional<Package_Data> GetPackageData(int page) const;
  std::optional<Package_Data> GetPackageByNum(int platformShareNum) const;
  // The reward lines of a package box, table order.
  std::vector<Package_list> GetPackageReward(int box) const;
  // True while some main package of the group (sub-group 0) has no granted purchase, or
  // the group has none.
  bool IsPurchaseAvailable(int groupMain) const;
  // True when a record of that store transaction was granted already.
  bool IsTransactionGranted(const std::string& transactionId) const;
  // Grants every reward line of the record's package, gem lines halved when the package
  // gives its double amount only to benefit purchases and this is not one, then shows the
  // result. Each line is checked first: a package without its row, a line that does not
  // parse, a costume without its row or gems past the counter's range grant nothing and
  // answer false.
  bool GivePackage(const Package_Buy_Data& buyData);
  // The value number of a reward line: its first field as an integer, 0 when it is none.
  static int RewardValue(const std::string& quantity);
  // The comma-separated fields of a reward line.
  static std::vector<std::string> RewardFields(const std::string& quantity);

  // The featured package of a best-offer group: of this platform, on sale now, by its sort
  // number, the first not sold out whose preceding packages are bought; null when none.
  std::shared_ptr<Package_Data> GetDirectPackageByEps(int groupType) const;
  // True when the package's granted purchases reached its purchase limit (0: no limit).
  bool SoldOut(const Package_Data& package) const;

 protected:
  void Awake() override;

 private:
  bool PreconditionsMet(const Package_Data& package) const;
};

}  // namespace game
