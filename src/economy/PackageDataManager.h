#pragma once

#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "economy/Package_Data.h"

namespace game {

// The package table for the whole run: which packages are on sale and featured.
//
// So far it answers the HUD's direct offers; the package shop, the grants and the purchase
// checks come with the package screens.
class PackageDataManager : public Singleton<PackageDataManager> {
 public:
  // This platform's number in the table's `os` column.
  static constexpr int kPlatform = 1;

  // The package rows in table order.
  std::vector<Package_Data> listPackageData;

  // The featured package of a best-offer group: of this platform, on sale now, by its sort
  // number, the first not sold out whose preceding packages are bought; null when none.
  std::shared_ptr<Package_Data> GetDirectPackageByEps(int groupType) const;

 protected:
  void Awake() override;

 private:
  bool SoldOut(const Package_Data& package) const;
  bool PreconditionsMet(const Package_Data& package) const;
};

}  // namespace game
