#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "netlib/app/BaseTable.h"
#include "netlib/app/Messages/GiftMessages.h"
#include "netlib/app/Messages/RankingMessages.h"
#include "netlib/common/ErrorType.h"
#include "netlib/sync/BaseUser.h"
#include "netlib/sync/Datas/ChangeAssetOptions.h"
#include "netlib/sync/Datas/RewardAssetData.h"
#include "netlib/sync/Datas/RewardAssetDataByClient.h"
#include "netlib/sync/Datas/ValueData.h"
#include "netlib/sync/Messages/GiftRewardMessage.h"
#include "netlib/sync/Messages/RankingGamePlayMessage.h"
#include "netlib/sync/Messages/RankingRewardMessage.h"
#include "netlib/sync/Messages/UpdateAssetOptionByClientMessage.h"

namespace App {

// The game rules the client shares with the server, on top of the user model: period
// resets of counts, ad and shop availability, stack limits, attendance records and the
// asset changes a player makes, each change recorded in the journal. The limits come
// from the configuration tables given at construction, which must outlive the user.
//
// This is the one definition of the rules: the client (ClientUser) and the server
// both build on it.
class CommonUser : public AppSync::BaseUser {
 public:
  // isClient: a purchase paid with an asset must be covered by the player's count.
  CommonUser(bool isClient, std::string uniqueId, AppSync::UtcClock clock, const BaseTable& tables);

  // 0 when the ad may be viewed; TABLE_NOT_FOUND (1), OVER_COUNT (102) or
  // AD_NOT_ACTIVED (700, still cooling down) otherwise.
  int32_t IsAdView(int32_t id);
  // Seconds until the ad may be viewed again; 0 when it may now.
  float GetAdRestTime(int32_t id);
  // 0 when the item may be bought; TABLE_NOT_FOUND (1), SHOP_BUY_ONE_TIME_PURCHASED
  // (303), NOT_ENOUGH (100, the price asset) or OVER_COUNT (102) otherwise.
  int32_t IsShopBuy(int32_t id);
  bool IsIngameAsset(int32_t id) const;

  // The attendance record "Attendance_<id>"; a missing one is made with value "0",
  // dated a day ago.
  std::shared_ptr<AppSync::Datas::ValueData> FindAttendance(int32_t id);
  void ChangeAttendance(int32_t id, int32_t day, engine::DateTime now);

  // The change goes through the asset's stack limit; in-game assets and assets
  // without a row are left alone. Throws LogicException NOT_ENOUGH when the count
  // would end below 0.
  bool UpdateAsset(int32_t assetId, int64_t update, AppSync::Messages::SyncType syncType);
  void UpdateAssets(const std::vector<AppSync::Datas::RewardAssetData>* rewards,
                    AppSync::Messages::SyncType syncType);

  // The daily, weekly and monthly resets due since the last one, journalled as one
  // ResetCharge entry; nothing before the tables have loaded or twice in a UTC day.
  void CheckResets();

  // Purchases left before the item's limit (int maximum without one), and made so
  // far. Throw LogicException NOT_ENOUGH for an item without a row.
  int32_t GetShopRemainCount(int32_t id);
  int64_t GetShopBuyCount(int32_t id);

  AppSync::Messages::RankingRewardMessage RankingReward(int32_t rankingId,
                                                        const RankingBeforeSeason& season);
  // Journals the receipt; the gift's reward is the server's to apply.
  AppSync::Messages::GiftRewardMessage GiftReward(const GiftData& gift);

  // Changes made by the player, clamped at 0 for assets the player holds, each
  // journalled as UpdateAssetByClient. The list form sums entries of one asset first
  // and writes the clamped updates back into the caller's entries.
  void UpdateAssetListByClient(std::vector<AppSync::Datas::RewardAssetDataByClient>& list,
                               const std::string& desc);
  void UpdateAssetByClient(int32_t assetId, int64_t update, const std::string& desc);
  // Throws LogicException NOT_FOUND_ASSET when the player has no such asset.
  template <class T>
  void UpdateAssetOptionByClient(int32_t assetId, const T& optionData, const std::string& desc) {
    auto record = AssetRecordOrThrow(assetId);
    record->SetOption(optionData);
    OptionChanged(*record, desc);
  }

  virtual void OnRankingGamePlay(const AppSync::Messages::RankingGamePlayMessage&) {}

  const BaseTable& Tables() const { return tables_; }

 protected:
  // After a reset pass, with which periods were reset.
  virtual void OnResetDone(bool daily, bool weekly, bool monthly);
  // After the player changed an asset's options.
  virtual void OnAssetOptionsChanged(const AppSync::Datas::ChangeAssetOptions& change);

  engine::DateTime Now() const { return Clock()(); }

 private:
  // The ad's row; a missing one is logged.
  const BaseAd* AdRow(int32_t id) const;
  std::shared_ptr<AppSync::Datas::AssetData> AssetRecordOrThrow(int32_t assetId);
  void OptionChanged(const AppSync::Datas::AssetData& record, const std::string& desc);
  int64_t AssetCount(int32_t assetId);

  bool isClientUser;
  const BaseTable& tables_;
};

}  // namespace App
