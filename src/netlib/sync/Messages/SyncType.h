#pragma once

#include <array>
#include <cstdint>

#include "netlib/common/EnumMembers.h"

namespace AppSync::Messages {

// The kind of a recorded change; shared with the server, so the numbers are fixed.
enum class SyncType : int32_t {
  None = 0,
  ResetCharge = 2,
  ChangeNick = 5,
  Attendance = 6,
  UpdateAssetListByClient = 100,
  UpdateAssetByClient = 101,
  UpdateAssetOptionByClient = 102,
  InGameSync = 103,
  RankingGamePlay = 201,
  ShopBuy = 301,
  CreateReward = 401,
  GiftReward = 402,
  RankingReward = 403,
  CouponReward = 404,
  GachaRecv = 405,
  AdView = 701,
};

constexpr auto EnumMembers(SyncType) {
  using enum SyncType;
  using M = Pallomir::Common::EnumMember<SyncType>;
  return std::to_array<M>({{None, "None"},
                           {ResetCharge, "ResetCharge"},
                           {ChangeNick, "ChangeNick"},
                           {Attendance, "Attendance"},
                           {UpdateAssetListByClient, "UpdateAssetListByClient"},
                           {UpdateAssetByClient, "UpdateAssetByClient"},
                           {UpdateAssetOptionByClient, "UpdateAssetOptionByClient"},
                           {InGameSync, "InGameSync"},
                           {RankingGamePlay, "RankingGamePlay"},
                           {ShopBuy, "ShopBuy"},
                           {CreateReward, "CreateReward"},
                           {GiftReward, "GiftReward"},
                           {RankingReward, "RankingReward"},
                           {CouponReward, "CouponReward"},
                           {GachaRecv, "GachaRecv"},
                           {AdView, "AdView"}});
}

}  // namespace AppSync::Messages
