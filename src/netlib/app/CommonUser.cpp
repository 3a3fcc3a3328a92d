#include "netlib/app/CommonUser.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "netlib/common/Log.h"
#include "netlib/common/LogicException.h"
#include "netlib/sync/Datas/ValueDataType.h"
#include "netlib/sync/Extensions.h"
#include "netlib/sync/Messages/ResetCharageMessage.h"
#include "netlib/sync/Messages/UpdateAssetByClientMessage.h"
#include "netlib/sync/Messages/UpdateAssetListByClientMessage.h"

namespace App {

using AppSync::ErrorType;
using AppSync::Extensions;
using AppSync::LogicException;
using AppSync::Datas::ChangeAsset;
using AppSync::Datas::ValueData;
using AppSync::Datas::ValueDataType;
using AppSync::Messages::SyncType;
using Pallomir::Common::Log;

namespace {

int32_t Code(ErrorType type) {
  return static_cast<int32_t>(type);
}

std::string AttendanceKey(int32_t id) {
  return AppSync::Datas::KeyOf(ValueDataType::Attendance) + "_" + std::to_string(id);
}

ChangeAsset Change(int32_t id, int64_t before, int64_t update, SyncType type) {
  ChangeAsset change;
  change.Id = id;
  change.Before = before;
  change.Update = update;
  change.SyncType = type;
  return change;
}

bool IsDue(RESET_TYPE type, bool inWeek, bool inMonth) {
  return type == RESET_TYPE::DAILY || (type == RESET_TYPE::WEEKLY && !inWeek) ||
         (type == RESET_TYPE::MONTHLY && !inMonth);
}

}  // namespace

CommonUser::CommonUser(bool isClient, std::string uniqueId, AppSync::UtcClock clock,
                       const BaseTable& tables)
    : BaseUser(std::move(uniqueId), std::move(clock)), isClientUser(isClient), tables_(tables) {
  // An asset at zero goes, unless its row keeps it.
  Asset->OnCheckRemove = [this](const ChangeAsset& change) {
    const BaseAsset* row = tables_.FindAsset(change.Id);
    return !(row != nullptr && row->not_zero_remove);
  };
}

int64_t CommonUser::AssetCount(int32_t assetId) {
  return Asset->GetCount(assetId);
}

bool CommonUser::IsIngameAsset(int32_t id) const {
  const BaseAsset* row = tables_.FindAsset(id);
  return row != nullptr && row->is_ingame;
}

bool CommonUser::UpdateAsset(int32_t assetId, int64_t update, SyncType syncType) {
  const BaseAsset* row = tables_.FindAsset(assetId);
  if (update == 0 || row == nullptr) return false;
  if (row->is_ingame) return true;
  if (update > 0 && row->stack_limit > 0) {
    const int64_t count = AssetCount(assetId);
    int64_t sum = 0;
    const int64_t next = __builtin_add_overflow(count, update, &sum)
                             ? row->stack_limit
                             : std::min(row->stack_limit, sum);
    if (next == count) return true;
    // A stack above its limit (the limit was lowered) comes down to it.
    update = next - count;
  }
  return Asset->Update(assetId, update, syncType);
}

void CommonUser::UpdateAssets(const std::vector<AppSync::Datas::RewardAssetData>* rewards,
                              SyncType syncType) {
  if (rewards == nullptr) return;
  for (const auto& reward : *rewards) UpdateAsset(reward.Id, reward.Count, syncType);
}

const BaseAd* CommonUser::AdRow(int32_t id) const {
  const BaseAd* row = tables_.FindAd(id);
  if (row == nullptr) {
    Log::Error("IsAdView - Not Found ..Table.Instance.AdViewMap.TryGetValue({0}, out var baseView)",
               id);
  }
  return row;
}

int32_t CommonUser::IsAdView(int32_t id) {
  const BaseAd* row = AdRow(id);
  if (row == nullptr) return Code(ErrorType::TABLE_NOT_FOUND);
  std::shared_ptr<AppSync::Datas::AdData> record;
  if (row->reset_value == 0 || !Ad->TryGetValue(id, record)) return Code(ErrorType::None);
  if (row->reset_value <= record->Count) return Code(ErrorType::OVER_COUNT);
  if (row->cooltime_sec > 0 && record->NextTime > Now()) return Code(ErrorType::AD_NOT_ACTIVED);
  return Code(ErrorType::None);
}

float CommonUser::GetAdRestTime(int32_t id) {
  if (AdRow(id) == nullptr) return 0;
  std::shared_ptr<AppSync::Datas::AdData> record;
  if (!Ad->TryGetValue(id, record)) return 0;
  const double seconds = (record->NextTime - Now()).TotalSeconds();
  return seconds > 0 ? static_cast<float>(seconds) : 0.0f;
}

int32_t CommonUser::IsShopBuy(int32_t id) {
  const BaseShop* row = tables_.FindShop(id);
  if (row == nullptr) {
    Log::Error("IsShopBuy - Not Found ..Table.Instance.ShopMap.TryGetValue({0}, out var baseShop)",
               id);
    return Code(ErrorType::TABLE_NOT_FOUND);
  }
  std::shared_ptr<AppSync::Datas::CountData> record;
  const bool bought = Shop->TryGetValue(id, record);
  if (row->is_one_time_purchase && bought) return Code(ErrorType::SHOP_BUY_ONE_TIME_PURCHASED);
  if (isClientUser && !IsIngameAsset(row->buy_asset) &&
      AssetCount(row->buy_asset) < row->buy_asset_price) {
    return Code(ErrorType::NOT_ENOUGH);
  }
  if (row->reset_value == 0 || !bought) return Code(ErrorType::None);
  if (row->reset_value <= record->Count) {
    Log::Error("IsShopBuy_{0} - limitValue({1}) <= shopData.Count({2})", id, row->reset_value,
               record->Count);
    return Code(ErrorType::OVER_COUNT);
  }
  return Code(ErrorType::None);
}

int32_t CommonUser::GetShopRemainCount(int32_t id) {
  try {
    const BaseShop* row = tables_.FindShop(id);
    if (row == nullptr) throw std::out_of_range("no BT_SHOP row");
    if (row->reset_value <= 0) return std::numeric_limits<int32_t>::max();
    const int64_t left = static_cast<int64_t>(row->reset_value) - Shop->GetCount(id);
    return static_cast<int32_t>(std::clamp<int64_t>(left, 0, row->reset_value));
  } catch (const std::exception& e) {
    throw LogicException(ErrorType::NOT_ENOUGH, id,
                         fmt::format("GetRemainCount ... {0} : {1}", id, e.what()));
  }
}

int64_t CommonUser::GetShopBuyCount(int32_t id) {
  try {
    if (tables_.FindShop(id) == nullptr) throw std::out_of_range("no BT_SHOP row");
    return Shop->GetCount(id);
  } catch (const std::exception& e) {
    throw LogicException(ErrorType::NOT_ENOUGH, id,
                         fmt::format("GetRemainCount ... {0} : {1}", id, e.what()));
  }
}

std::shared_ptr<ValueData> CommonUser::FindAttendance(int32_t id) {
  const std::string key = AttendanceKey(id);
  std::shared_ptr<ValueData> record;
  if (Value->TryGetValue(key, record)) return record;
  record = std::make_shared<ValueData>();
  record->Id = key;
  record->value = "0";
  record->update_date = Now().AddDays(-1);
  Value->Add(record);
  return record;
}

void CommonUser::ChangeAttendance(int32_t id, int32_t day, engine::DateTime now) {
  const std::string key = AttendanceKey(id);
  std::shared_ptr<ValueData> record;
  if (Value->TryGetValue(key, record)) {
    record->value = std::to_string(day);
    record->update_date = now;
    return;
  }
  record = std::make_shared<ValueData>();
  record->Id = key;
  record->value = std::to_string(day);
  record->update_date = now.AddDays(-1);
  Value->Add(record);
}

void CommonUser::CheckResets() {
  if (!tables_.LoadCompleted()) return;
  const engine::DateTime now = Now();
  engine::DateTime last = now.AddDays(-32);
  std::shared_ptr<ValueData> stamp;
  if (Value->TryGetValue(ValueDataType::ResetChargeDate, stamp) && stamp->update_date) {
    last = *stamp->update_date;
  }
  if (!Extensions::IsNextDay(last, now)) return;
  const bool inWeek = Extensions::IsCurWeek(last, now);
  const bool inMonth = Extensions::IsCurMonthly(last, now);

  if (stamp) {
    stamp->update_date = now;
  } else {
    stamp = std::make_shared<ValueData>();
    stamp->Id = AppSync::Datas::KeyOf(ValueDataType::ResetChargeDate);
    stamp->update_date = now;
    Value->Add(stamp);
  }

  AppSync::Messages::ResetCharageMessage message(now);
  // A row whose reset cannot apply (a negative reset value, say) is reported and
  // skipped; the others still reset, and the message holds exactly what changed.
  auto apply = [](auto&& change) {
    try {
      change();
      return true;
    } catch (const LogicException& e) {
      Log::Error("CheckResets - {0}", e.ErrorMessage);
      return false;
    }
  };
  for (const auto& row : tables_.Assets) {
    if (!IsDue(row.reset_type, inWeek, inMonth)) continue;
    const int64_t count = AssetCount(row.id);
    if (row.reset_value > 0 && count >= row.reset_value) continue;
    const int64_t update = row.reset_value - count;
    if (apply([&] { UpdateAsset(row.id, update, SyncType::ResetCharge); })) {
      message.Assets.push_back(Change(row.id, count, update, SyncType::ResetCharge));
    }
  }
  auto resetCounts = [&](const auto& rows, auto& controller, std::vector<ChangeAsset>& out) {
    for (const auto& row : rows) {
      if (!IsDue(row.reset_type, inWeek, inMonth)) continue;
      if (!controller.Exists(row.id)) continue;
      const int64_t count = controller.GetCount(row.id);
      if (apply([&] { controller.Update(row.id, -count, SyncType::ResetCharge); })) {
        out.push_back(Change(row.id, count, -count, SyncType::ResetCharge));
      }
    }
  };
  resetCounts(tables_.Ads, *Ad, message.Ads);
  resetCounts(tables_.Shops, *Shop, message.Shops);

  OnResetDone(true, !inWeek, !inMonth);
  AddSyncMessage(SyncType::ResetCharge, message);
}

AppSync::Messages::RankingRewardMessage CommonUser::RankingReward(
    int32_t rankingId, const RankingBeforeSeason& season) {
  AppSync::Messages::RankingRewardMessage message(Now());
  message.RankingID = rankingId;
  message.SeasonIndex = season.SeasonIndex;
  message.Rewards = season.Rewards;
  UpdateAssets(&message.Rewards, SyncType::RankingReward);
  AddSyncMessage(SyncType::RankingReward, message);
  return message;
}

AppSync::Messages::GiftRewardMessage CommonUser::GiftReward(const GiftData& gift) {
  AppSync::Messages::GiftRewardMessage message(Now());
  message.GiftID = gift.gift_id;
  AddSyncMessage(SyncType::GiftReward, message);
  return message;
}

void CommonUser::UpdateAssetByClient(int32_t assetId, int64_t update, const std::string& desc) {
  if (update == 0 || IsIngameAsset(assetId)) return;
  const int64_t count = AssetCount(assetId);
  if (Asset->Exists(assetId) && count + update < 0) update = -count;
  AppSync::Messages::UpdateAssetByClientMessage message(Now());
  message.OverCount = 1;
  message.Asset = Change(assetId, count, update, SyncType::UpdateAssetByClient);
  message.Desc = desc;
  UpdateAsset(assetId, update, SyncType::UpdateAssetByClient);
  AddSyncMessage(SyncType::UpdateAssetByClient, message);
}

void CommonUser::UpdateAssetListByClient(std::vector<AppSync::Datas::RewardAssetDataByClient>& list,
                                         const std::string& desc) {
  AppSync::Messages::UpdateAssetListByClientMessage merged(Now());
  merged.Desc = desc;
  for (auto& entry : list) {
    if (IsIngameAsset(entry.assetId) || entry.update == 0) continue;
    const int64_t count = AssetCount(entry.assetId);
    if (Asset->Exists(entry.assetId) && count + entry.update < 0) entry.update = -count;
    auto same = std::find_if(merged.Assets.begin(), merged.Assets.end(),
                             [&](const ChangeAsset& c) { return c.Id == entry.assetId; });
    if (same != merged.Assets.end()) {
      int64_t sum = 0;
      if (__builtin_add_overflow(same->Update, entry.update, &sum)) {
        Log::Error("UpdateAssetListByClient - {0} : sum out of range", entry.assetId);
        continue;
      }
      same->Update = sum;
    } else {
      merged.Assets.push_back(
          Change(entry.assetId, count, entry.update, SyncType::UpdateAssetListByClient));
    }
  }
  for (const auto& change : merged.Assets) UpdateAssetByClient(change.Id, change.Update, desc);
}

std::shared_ptr<AppSync::Datas::AssetData> CommonUser::AssetRecordOrThrow(int32_t assetId) {
  std::shared_ptr<AppSync::Datas::AssetData> record;
  if (!Asset->TryGetValue(assetId, record)) {
    throw LogicException(ErrorType::NOT_FOUND_ASSET, assetId,
                         fmt::format("Asset Not Found ... id : {0} ", assetId));
  }
  return record;
}

void CommonUser::OptionChanged(const AppSync::Datas::AssetData& record, const std::string& desc) {
  AppSync::Messages::UpdateAssetOptionByClientMessage message(Now());
  message.Id = record.Id;
  message.Options = record.Options;
  message.Desc = desc;
  AppSync::Datas::ChangeAssetOptions change;
  change.Asset = record;
  change.SyncType = SyncType::UpdateAssetOptionByClient;
  change.AfterOptions = record.Options;
  OnAssetOptionsChanged(change);
  AddSyncMessage(SyncType::UpdateAssetOptionByClient, message);
}

void CommonUser::OnResetDone(bool, bool, bool) {}

void CommonUser::OnAssetOptionsChanged(const AppSync::Datas::ChangeAssetOptions&) {}

}  // namespace App
