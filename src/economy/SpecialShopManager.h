#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "core/Singleton.h"
#include "data/SaveList.h"
#include "data/SpecialShop.h"
#include "economy/SpecialShopData.h"

namespace game {

class DataManager;
class UserSpecialShop;

// The daily special shop for the whole run: it keeps the merchant table's slot rows, makes
// each UTC day's slots and sells them. The day's slots live in the saved daily record
// `UserSpecialShop`; every slot is sold at most once a day.
class SpecialShopManager : public Singleton<SpecialShopManager> {
 public:
  // Kinds of a merchant row.
  static constexpr int kSlotGem = 1;
  static constexpr int kSlotPackage = 2;
  static constexpr int kSlotBag = 3;
  static constexpr int kSlotItem = 4;
  // Reward kinds of a day's slot (0: nothing to sell).
  static constexpr int kRewardGem = 2;
  static constexpr int kRewardBag = 3;
  static constexpr int kRewardCostume = 4;
  static constexpr int kRewardPackage = 99;
  // What a row gives when its value does not read.
  static constexpr int kDefaultGems = 10;
  static constexpr int kDefaultBagPrice = 300;
  static constexpr int kBagType = 3;

  enum class BuyResult {
    Started,      // granted, or waiting for its ad or its store payment
    NoSlot,       // no slot of that idx today, or one with nothing to sell
    Bought,       // sold already today
    ShortOfGems,  // the gems do not cover its price; nothing spent
    Unavailable,  // its package or the package host is missing
  };

  DataManager* dataMgr = nullptr;
  // The merchant rows, in table order.
  std::vector<SpecialShopData> _listSpecialShopData;
  // Cleared when a purchase starts, set once its reward has been granted.
  bool _isBuyDone = false;

  // A new list of the day's slots, one per merchant row in table order. A row that cannot
  // be made (a list that does not read, an empty item box) logs why and gives a slot with
  // nothing to sell.
  SaveList<SpecialShop> MakeShopData();
  // Today's record with today's slots: made when the save has none, renewed when it was
  // made for another UTC day, made anew when its slots cannot be right.
  std::shared_ptr<UserSpecialShop> GetTodayShop();
  // The slot of that idx today; null when there is none.
  std::shared_ptr<SpecialShop> GetSlot(int idx);
  // Sells today's slot of that idx. Gems come after a rewarded ad (at once with the ad-skip
  // purchase), bags and costumes are paid in gems first, a package through the store.
  BuyResult BuyShopItem(int idx);

  // Whether the slot has something to sell: a known reward whose costume or package row
  // exists.
  bool IsOnSale(const SpecialShop& slot) const;
  // The gems a slot charges: its price less its discount, rounded down to a whole gem.
  static int ChargeOf(const SpecialShop& slot);
  // Whether a saved slot list can be sold from: distinct slot numbers, no negative price,
  // discounts below 100 %.
  static bool IsSoundList(const SaveList<SpecialShop>& list);

 protected:
  void Awake() override;
  void Update() override;

 private:
  // A package slot whose store payment has not come back yet: it is bought once a new
  // purchase record of its package appears.
  struct PendingPackage {
    std::weak_ptr<SpecialShop> slot;
    int packageNum = 0;
    std::size_t recordsBefore = 0;
  };

  void LoadShopData();
  DataManager* Data();
  void Grant(const std::shared_ptr<SpecialShop>& slot);
  BuyResult BuyPackage(const std::shared_ptr<SpecialShop>& slot);
  std::size_t PackageRecords(int packageNum);
  void CheckPendingPackage();

  std::optional<PendingPackage> pendingPackage_;
};

}  // namespace game
