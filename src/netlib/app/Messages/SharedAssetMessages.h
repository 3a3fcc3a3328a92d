#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "netlib/app/Messages/RankingMessages.h"
#include "netlib/common/BaseNotify.h"
#include "netlib/common/BaseRequest.h"
#include "netlib/common/CustomJson.h"
#include "netlib/sync/Datas/ChangeValue.h"

// The shared-asset commands, SharedAssetUpdate and SharedAssetMain.
namespace App {

struct BaseJackpotReward {
  int32_t jackpot_id = 0;
  int32_t rank = 0;
  int32_t chance = 0;
  bool is_rate = false;
  int64_t reward_value = 0;
  template <class V>
  void Fields(V& v) {
    v("jackpot_id", jackpot_id);
    v("rank", rank);
    v("chance", chance);
    v("is_rate", is_rate);
    v("reward_value", reward_value);
  }
};

struct SharedAssetUpdateRequest : Pallomir::Common::BaseRequest {
  int32_t SeasonIndex = 0;
  int32_t ShardAssetId = 0;
  bool IsJackpot = false;
  int64_t Update = 0;
  template <class V>
  void Fields(V& v) {
    v("SI", SeasonIndex);
    v("AI", ShardAssetId);
    v("IG", IsJackpot);
    v("PS", Update);
  }
};

struct SharedAssetUpdateNotify : Pallomir::Common::BaseNotify {
  int32_t SeasonIndex = 0;
  int32_t ShardAssetId = 0;
  std::shared_ptr<AppSync::Datas::ChangeValue> Change;
  std::shared_ptr<BaseJackpotReward> JackpotReward;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("SI", SeasonIndex);
    v("AI", ShardAssetId);
    v("C", Change);
    v("JR", JackpotReward);
  }
};

struct SharedAssetMainData {
  std::shared_ptr<RankingSeasonData> Info;
  int64_t AssetValue = 0;
  template <class V>
  void Fields(V& v) {
    v("I", Info);
    v("A", AssetValue);
  }
};

struct SharedAssetMainNotify : Pallomir::Common::BaseNotify {
  std::vector<SharedAssetMainData> Datas;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("Datas", Datas);
  }
};

}  // namespace App
