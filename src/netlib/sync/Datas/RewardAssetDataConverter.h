#pragma once

#include <nlohmann/json.hpp>

#include "netlib/common/CustomJson.h"
#include "netlib/sync/Datas/RewardAssetData.h"

namespace AppSync::Datas {

// "Type" (the kind's name), then the asset's keys as AssetDataConverter writes them.
// The kind is read by exact name or by number; anything else leaves None.
class RewardAssetDataConverter {
 public:
  static nlohmann::ordered_json Write(const RewardAssetData& value);
  static void Read(const nlohmann::json& token, RewardAssetData& value);
};

}  // namespace AppSync::Datas

template <>
struct Pallomir::Common::JsonConverter<AppSync::Datas::RewardAssetData> {
  static nlohmann::ordered_json Write(const AppSync::Datas::RewardAssetData& value) {
    return AppSync::Datas::RewardAssetDataConverter::Write(value);
  }
  static void Read(const nlohmann::json& token, AppSync::Datas::RewardAssetData& value) {
    AppSync::Datas::RewardAssetDataConverter::Read(token, value);
  }
};
