#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "netlib/common/CustomJson.h"
#include "netlib/sync/Datas/AssetData.h"

namespace AppSync::Datas {

// The asset form both peers use: "Id", "Count", "Options" in this order, with the
// quotes of the options text escaped once more than JSON alone would.
class AssetDataConverter {
 public:
  static std::string EscapeOptions(const std::string& options);
  static std::string UnescapeOptions(const std::string& options);

  // Writes the three keys into `out` (after any keys already there).
  static void WriteInto(nlohmann::ordered_json& out, const AssetData& value);
  // Reads the three keys that are present; the others keep their values.
  static void ReadFrom(const nlohmann::json& token, AssetData& value);

  static nlohmann::ordered_json Write(const AssetData& value);
  static void Read(const nlohmann::json& token, AssetData& value);
};

}  // namespace AppSync::Datas

template <>
struct Pallomir::Common::JsonConverter<AppSync::Datas::AssetData> {
  static nlohmann::ordered_json Write(const AppSync::Datas::AssetData& value) {
    return AppSync::Datas::AssetDataConverter::Write(value);
  }
  static void Read(const nlohmann::json& token, AppSync::Datas::AssetData& value) {
    AppSync::Datas::AssetDataConverter::Read(token, value);
  }
};
