#pragma once

#include "netlib/common/CustomJson.h"
#include "netlib/sync/Datas/AssetData.h"
#include "netlib/sync/Datas/RewardAssetType.h"

namespace AppSync::Datas {

// An asset handed out as a reward, with the kind of reward.
struct RewardAssetData : AssetData {
  RewardAssetType Type = RewardAssetType::None;

  template <class V>
  void Fields(V& v) {
    v("Type", Type, Pallomir::Common::JsonOption::EnumName);
    AssetData::Fields(v);
  }
};

}  // namespace AppSync::Datas

#include "netlib/sync/Datas/RewardAssetDataConverter.h"
