/*
 * Builds a day's shop slots from the merchant rows, checks the slots found in the save, and sells
 * them. GetTodayShop finds or creates the saved record and fills it; a purchase then looks its
 * slot up again by idx through GetSlot, which creates nothing. Gem, bag and costume purchases end
 * in Grant, which marks the slot and hands the reward to the stage. Packages take another path:
 * BuyPackage notes how many purchase records exist, and CheckPendingPackage, polled by Update,
 * marks the slot once that number has grown.
 */
#include "economy/SpecialShopManager.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Extensions.h"
#include "core/StringHandler.h"
#include "data/DataManager.h"
#include "data/Package_Buy_Data.h"
#include "data/SaveEnvironment.h"
#include "data/UserSpecialShop.h"
#include "data/XmlLoader.h"
#include "data/XmlTables.h"
#include "economy/AdManager.h"
#include "economy/CostumeDataManager.h"
#include "economy/PackageDataManager.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "stage/StageManager.h"
#include "ui/package/UIPackageInfo.h"

namespace game {
namespace {

// The lenient counterpart of EntryAt: text that does not parse gives the fallback instead of an
// exception, so the row can still be made.
int IntOr(std::string_view text, int fallback) {
  std::int32_t value = 0;
  return StringHandler::TryParseInt(text, value) ? value : fallback;
}

// Entry `i` of a comma list as an integer; a missing or unreadable entry is a table error.
int EntryAt(const std::string& list, int i, std::string_view what) {
  const std::vector<std::string> fields = PackageDataManager::RewardFields(list);
  std::int32_t value = 0;
  // The sign and range of i are tested before the list is indexed, so a negative pick never
  // reaches the cast. With the list "101,102", position 1 gives 102 and position 2 throws.
  if (i < 0 || static_cast<std::size_t>(i) >= fields.size() ||
      !StringHandler::TryParseInt(fields[static_cast<std::size_t>(i)], value)) {
    throw std::runtime_error("no " + std::string(what) + " at position " + std::to_string(i) +
                             " of \"" + list + "\"");
  }
  return value;
}

}  // namespace

void SpecialShopManager::Awake() {
  Singleton<SpecialShopManager>::Awake();
  // The base Awake runs first because this test depends on which instance is registered; any other
  // instance stops here and loads nothing.
  if (CheckInstance() != this) return;
  dataMgr = DataManager::CheckInstance();
  LoadShopData();
}

void SpecialShopManager::LoadShopData() {
  XmlLoader* tables = XmlLoader::CheckInstance();
  if (tables == nullptr) return;
  try {
    _listSpecialShopData = XmlTables::ParseDictionaryToList<SpecialShopData>(tables->MerchantList);
  } catch (const std::exception& e) {
    engine::Log::Error("Merchant table: {}", e.what());
    // After a failed parse the list is emptied, so MakeShopData gives a list without slots rather
    // than one made from older rows.
    _listSpecialShopData.clear();
  }
}

DataManager* SpecialShopManager::Data() {
  // Looked up again for as long as it is null, so a data manager that appears after Awake is still
  // found. Callers must still handle null.
  if (dataMgr == nullptr) dataMgr = DataManager::CheckInstance();
  return dataMgr;
}

SaveList<SpecialShop> SpecialShopManager::MakeShopData() {
  SaveList<SpecialShop> list = MakeSaveList<SpecialShop>();
  engine::Random& random = GetWorld().GetRandom();
  for (const SpecialShopData& row : _listSpecialShopData) {
    auto slot = std::make_shared<SpecialShop>();
    // Table slots count from 1 and saved slots from 0: product_slot 3 becomes idx 2. Rows need
    // distinct product_slot values of at least 1, or IsSoundList refuses the list.
    slot->idx = row.product_slot - 1;
    try {
      switch (row.slot_type) {
        case kSlotGem:
          slot->rewardType = kRewardGem;
          slot->rewardValue = IntOr(row.slot_value, kDefaultGems);
          break;
        case kSlotPackage: {
          // One draw serves both lists, so a package keeps the discount at its own position. If
          // the draw is 1, slot_value "101,102" and discount "10,20" give package 102 with
          // discount 20.
          const int i = Extensions::PickRateIndex(row.rate, random);
          slot->rewardValue = EntryAt(row.slot_value, i, "package");
          slot->discount = EntryAt(row.discount, i, "discount");
          slot->rewardType = kRewardPackage;
          break;
        }
        case kSlotBag: {
          // For a bag, slot_value is the price in gems and not the reward, which is the fixed
          // kBagType.
          slot->price = IntOr(row.slot_value, kDefaultBagPrice);
          const int i = Extensions::PickRateIndex(row.rate, random);
          slot->discount = EntryAt(row.discount, i, "discount");
          slot->rewardType = kRewardBag;
          slot->rewardValue = kBagType;
          break;
        }
        case kSlotItem: {
          const int box = IntOr(row.slot_value, 0);
          CostumeDataManager* costumes = CostumeDataManager::getInstance();
          // Reward kind, value and price are all taken from this one item; the row adds only the
          // discount. A reward kind that IsOnSale does not know leaves the slot unsellable.
          const std::optional<Item_Box_Data> item = costumes->GetItemData(box);
          if (!item) throw std::runtime_error("item box " + std::to_string(box) + " is empty");
          const int i = Extensions::PickRateIndex(row.rate, random);
          slot->discount = EntryAt(row.discount, i, "discount");
          slot->rewardType = item->reward_type;
          slot->rewardValue = item->reward_value;
          slot->price = item->gem_value;
          break;
        }
        // An unknown slot_type is not treated as an error: nothing is logged and the slot is
        // listed without a reward.
        default:
          break;
      }
      slot->buyType = row.buy_type;
    } catch (const std::exception& e) {
      engine::Log::Error("Special shop slot {}: {}", row.product_slot, e.what());
      // The exception may have come halfway, for instance after a package number was set but
      // before its discount was read. The whole slot is therefore blanked, and only idx is kept so
      // that the number stays taken and distinct.
      const int idx = slot->idx;
      *slot = SpecialShop{};
      slot->idx = idx;
    }
    list->push_back(std::move(slot));
  }
  return list;
}

bool SpecialShopManager::IsSoundList(const SaveList<SpecialShop>& list) {
  if (!list) return false;
  std::set<int> seen;
  for (const auto& slot : *list) {
    // The insert reports false for an idx seen before, which is how duplicates are found. An empty
    // list passes; a null one does not.
    if (!slot || slot->idx < 0 || !seen.insert(slot->idx).second) return false;
    if (slot->price < 0 || slot->discount < 0 || slot->discount >= 100) return false;
  }
  return true;
}

std::shared_ptr<UserSpecialShop> SpecialShopManager::GetTodayShop() {
  DataManager* data = Data();
  if (data == nullptr || !data->all_data.user) return nullptr;
  std::shared_ptr<UserSpecialShop> today = data->GetDailyData<UserSpecialShop>();
  if (!today) {
    engine::Log::Info("Special shop: the save has no day record; today's is made");
    today = std::make_shared<UserSpecialShop>();
    // Held by reference, so a list created on the next line is stored in the user's data and not
    // in a local copy.
    auto& daily = data->all_data.user->listDailyData;
    if (!daily) daily = MakeSaveList<DailyResetData>();
    daily->push_back(today);
  }
  // Only another date drops the slots, so this keeps a day's purchases however often the
  // shop opens.
  today->ResetData();
  if (today->listSpecialShop && !IsSoundList(today->listSpecialShop)) {
    engine::Log::Error("Special shop: today's saved slots are not sound; they are made anew");
    // Dropping the list sends it through the same refill as a new day. This check comes after
    // ResetData, so slots of a past date are not reported as unsound.
    today->listSpecialShop = nullptr;
  }
  if (!today->listSpecialShop) today->ResetShopList();
  return today;
}

std::shared_ptr<SpecialShop> SpecialShopManager::GetSlot(int idx) {
  DataManager* data = Data();
  std::shared_ptr<UserSpecialShop> today =
      data != nullptr ? data->GetDailyData<UserSpecialShop>() : nullptr;
  // A slot of another day is not sold: a tap on a cell drawn before midnight must not buy
  // the new day's slot of the same number.
  if (!today || !today->listSpecialShop || today->dataTime != SaveEnvironment::UtcToday()) {
    return nullptr;
  }
  // Searched by idx and not by position, since the list follows table order and the table need not
  // be sorted by slot.
  for (const auto& slot : *today->listSpecialShop) {
    if (slot && slot->idx == idx) return slot;
  }
  return nullptr;
}

bool SpecialShopManager::IsOnSale(const SpecialShop& slot) const {
  switch (slot.rewardType) {
    case kRewardGem:
    case kRewardBag:
      return true;
    case kRewardCostume:
      return CostumeDataManager::getInstance()->GetCostumeDataByIdx(slot.rewardValue) != nullptr;
    case kRewardPackage: {
      const PackageDataManager* packages = PackageDataManager::getInstance();
      const std::optional<Package_Data> package = packages->GetPackageByNum(slot.rewardValue);
      // Bought to its limit elsewhere, the package is no longer for sale here; bought here,
      // the slot still shows, as bought.
      return package && (slot.isBuy || !packages->SoldOut(*package));
    }
    // Covers slots with nothing to sell as well as item box rewards of a kind not handled above.
    default:
      return false;
  }
}

int SpecialShopManager::ChargeOf(const SpecialShop& slot) {
  if (slot.price <= 0) return 0;
  // The product is formed in 64 bits so a large price cannot overflow, and the clamp keeps the
  // charge between 0 and the price. A price of 99 with discount 10 gives 99 * 90 / 100 = 89.
  const long long discounted =
      static_cast<long long>(slot.price) * (100 - std::clamp(slot.discount, 0, 100)) / 100;
  return static_cast<int>(discounted);
}

SpecialShopManager::BuyResult SpecialShopManager::BuyShopItem(int idx) {
  // Cleared before any check, so a refused purchase also leaves it false.
  _isBuyDone = false;
  std::shared_ptr<SpecialShop> slot = GetSlot(idx);
  DataManager* data = Data();
  if (!slot || data == nullptr) return BuyResult::NoSlot;
  if (slot->isBuy) return BuyResult::Bought;
  switch (slot->rewardType) {
    case kRewardGem: {
      if (data->GetAdSkip()) {
        Grant(slot);
        return BuyResult::Started;
      }
      // The ad may end long after this call, so its callback holds neither the slot nor the
      // manager alive. If the slot list was replaced meanwhile, the lock fails and nothing is
      // granted.
      std::weak_ptr<SpecialShop> held = slot;
      engine::Ref<SpecialShopManager> self(this);
      if (AdManager* ads = AdManager::getInstance()) {
        ads->ShowAd([self, held] {
          SpecialShopManager* shop = self.Get();
          std::shared_ptr<SpecialShop> paid = held.lock();
          if (shop != nullptr && paid) shop->Grant(paid);
        });
      }
      return BuyResult::Started;
    }
    case kRewardBag:
    case kRewardCostume: {
      // Checked before the charge, so no gems are spent on a costume that has no row.
      if (!IsOnSale(*slot)) {
        engine::Log::Error("Special shop slot {}: no costume row {}", idx, slot->rewardValue);
        return BuyResult::NoSlot;
      }
      const int charge = ChargeOf(*slot);
      // SetUserGemData takes a change, hence the minus sign. Grant must come only after it
      // succeeds; a refusal here leaves the slot unsold.
      if (data->GetCurrentGem() < charge || !data->SetUserGemData(-charge)) {
        return BuyResult::ShortOfGems;
      }
      Grant(slot);
      return BuyResult::Started;
    }
    case kRewardPackage:
      return BuyPackage(slot);
    default:
      return BuyResult::NoSlot;
  }
}

void SpecialShopManager::Grant(const std::shared_ptr<SpecialShop>& slot) {
  // An ad that pays out twice, or after the slot was sold another way, grants once.
  if (slot->isBuy) return;
  // Marked before the reward goes out, so a second Grant reached from inside RewardAction returns
  // at once.
  slot->isBuy = true;
  // A bag's value carries a second field: rewardValue 3 is sent as "3,1", while 10 gems are sent
  // as plain "10".
  const std::string value = slot->rewardType == kRewardBag
                                ? std::to_string(slot->rewardValue) + ",1"
                                : std::to_string(slot->rewardValue);
  if (StageManager* stage = StageManager::CheckInstance()) {
    stage->RewardAction(slot->rewardType, value);
  } else {
    engine::Log::Error("Special shop: slot {} bought with no stage to grant it", slot->idx);
  }
  _isBuyDone = true;
}

std::size_t SpecialShopManager::PackageRecords(int packageNum) {
  DataManager* data = Data();
  if (data == nullptr) return 0;
  SaveList<Package_Buy_Data> records = data->GetUserDataList<Package_Buy_Data>(
      [packageNum](const Package_Buy_Data& r) { return r.packageNum == packageNum; });
  return records ? records->size() : 0;
}

SpecialShopManager::BuyResult SpecialShopManager::BuyPackage(
    const std::shared_ptr<SpecialShop>& slot) {
  PackageDataManager* packages = PackageDataManager::getInstance();
  const std::optional<Package_Data> package = packages->GetPackageByNum(slot->rewardValue);
  StageManager* stage = StageManager::CheckInstance();
  UIPackageInfo* info = stage != nullptr ? stage->packageInfo.Get() : nullptr;
  if (!package || info == nullptr) {
    engine::Log::Error("Special shop: package {} cannot be sold here", slot->rewardValue);
    return BuyResult::Unavailable;
  }
  if (packages->SoldOut(*package)) {
    engine::Log::Warning("Special shop: package {} is bought to its limit", slot->rewardValue);
    return BuyResult::Unavailable;
  }
  // The records are counted before the host is called, because a purchase that completes inside
  // the call would otherwise already be in the count and never be noticed. Records are matched by
  // platform_share_num, not by the package number in the slot.
  pendingPackage_ = PendingPackage{slot, package->platform_share_num,
                                   PackageRecords(package->platform_share_num)};
  info->BuyPackage(*package, /*isBenefit=*/true);
  // Catches a purchase already recorded by the time the host returns, without waiting for the next
  // Update.
  CheckPendingPackage();
  return BuyResult::Started;
}

void SpecialShopManager::CheckPendingPackage() {
  if (!pendingPackage_) return;
  std::shared_ptr<SpecialShop> slot = pendingPackage_->slot.lock();
  // If the slot list was replaced or the slot is already bought, there is nothing left to mark and
  // the wait is dropped.
  if (!slot || slot->isBuy) {
    pendingPackage_.reset();
    return;
  }
  // With 2 records before the purchase, the wait goes on until a third appears. The slot is then
  // only marked; the package does not go through Grant or RewardAction.
  if (PackageRecords(pendingPackage_->packageNum) <= pendingPackage_->recordsBefore) return;
  pendingPackage_.reset();
  slot->isBuy = true;
  _isBuyDone = true;
}

void SpecialShopManager::Update() {
  CheckPendingPackage();
}

}  // namespace game
