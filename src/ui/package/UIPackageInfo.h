#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/Package_Buy_Data.h"
#include "economy/Package_Data.h"
#include "ui/common/UIBase.h"

namespace game {

class PackageDataManager;

// The host of the package info pages and of the purchase result; every paid package reaches
// the player through it: the store is asked first, and only a paid transaction, granted
// once, gives the package's rewards.
class UIPackageInfo : public UIBase {
 public:
  PackageDataManager* packageMgr = nullptr;

  // Shows the info page of a page number; nothing when no page carries it.
  void OpenDP(int type);
  // The rewards just granted, for the result pop-up.
  void OpenResult(const std::vector<Package_list>& boxData, const Package_Buy_Data& buyData);
  // The reward info panel on a gem, bag or costume reward.
  void OpenRewardInfo(int type, int value, int level);
  // True while a page or the result is shown.
  bool CheckActiveUI() const;

  // Asks the store to sell the package; a paid transaction not granted before is granted
  // with GrantPackage. A cancelled, failed or replayed purchase grants nothing.
  void BuyPackage(const Package_Data& package, bool isBenefit);
  // Grants the package and stores its purchase record under the store transaction; false,
  // with nothing granted or stored, when the transaction was granted already or the
  // package cannot be granted.
  bool GrantPackage(const Package_Data& package, bool isBenefit, const std::string& transactionId);

  // What the last result showed.
  std::vector<Package_list> resultLines;
  std::shared_ptr<Package_Buy_Data> resultBuyData;

 protected:
  void Awake() override;
};

}  // namespace game
