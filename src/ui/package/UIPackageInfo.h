#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Package_Buy_Data.h"
#include "economy/Package_Data.h"
#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace game {

class PackageDataManager;
class PopupPackageAlert;
class PopupPackageResult;
class PopupRewardInfo;
class UIPackageInfoDP;

// The host of the package info pages, the purchase result and alert and the reward info
// panel; every paid package reaches the player through it: the store is asked first, and
// only a paid transaction, granted once, gives the package's rewards.
class UIPackageInfo : public UIBase {
 public:
  PackageDataManager* packageMgr = nullptr;
  // Every page in the host's subtree, hidden ones included.
  std::vector<engine::Ref<UIPackageInfoDP>> listInfoDP;
  engine::Ref<PopupPackageAlert> alertPopup;
  engine::Ref<PopupPackageResult> resultPopup;

  // Shows the info page of a page number; nothing when no page carries it or no package row
  // fills it.
  void OpenDP(int type);
  // The rewards just granted, for the result pop-up.
  void OpenResult(const std::vector<Package_list>& boxData, const Package_Buy_Data& buyData);
  void OpenAlert();
  // The reward info panel on a gem, bag or costume reward.
  void OpenRewardInfo(int type, int value, int level);
  // True while a page, the result or the alert is shown.
  bool CheckActiveUI() const;

  // Asks the store to sell the package; a paid transaction not granted before is granted
  // with GrantPackage. A cancelled, failed or replayed purchase grants nothing; the player
  // is told when a purchase did not go through.
  void BuyPackage(const Package_Data& package, bool isBenefit);
  // The same, and `done` learns whether the package was granted.
  void BuyPackage(const Package_Data& package, bool isBenefit, std::function<void(bool)> done);
  // Grants the package and stores its purchase record under the store transaction; false,
  // with nothing granted or stored, when the transaction was granted already or the
  // package cannot be granted.
  bool GrantPackage(const Package_Data& package, bool isBenefit, const std::string& transactionId);

  // What the last result showed.
  std::vector<Package_list> resultLines;
  std::shared_ptr<Package_Buy_Data> resultBuyData;

 protected:
  void Awake() override;

 private:
  PopupRewardInfo* RewardInfo() const;
  void ComeForward();
  static void TellNotBought(bool cancelled);
  // Paid, but the package could not be given (a broken table row).
  static void TellNotGranted();
  bool purchasePending_ = false;
};

}  // namespace game
