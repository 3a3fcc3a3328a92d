/*
 * Adds the reward kind to the asset's JSON form. Write puts the kind's text first and lets
 * AssetDataConverter append the asset's keys; Read takes the kind from a string or an integer,
 * both through TypeFromText, and then reads the rest the same way as a plain asset.
 */
#include "netlib/sync/Datas/RewardAssetData.h"

#include <string>

namespace AppSync::Datas {

namespace {

std::string TypeText(RewardAssetType type) {
  for (const auto& m : Pallomir::Common::MembersOf<RewardAssetType>()) {
    if (m.value == type) return std::string(m.name);
  }
  // A kind this build does not name (a newer server's) travels as its number, which
  // reads back as the same kind.
  return std::to_string(static_cast<int32_t>(type));
}

RewardAssetType TypeFromText(const std::string& text) {
  for (const auto& m : Pallomir::Common::MembersOf<RewardAssetType>()) {
    if (m.name == text) return m.value;
  }
  if (text.empty()) return RewardAssetType::None;
  size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  // At most ten digits after the sign, so stoll cannot overflow. "2147483648" passes here but
  // fails the 32-bit range test below and gives None, while "+1" gives Gacha.
  if (i == text.size() || text.size() - i > 10) return RewardAssetType::None;
  for (size_t k = i; k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') return RewardAssetType::None;
  }
  long long n = std::stoll(text);
  if (n < INT32_MIN || n > INT32_MAX) return RewardAssetType::None;
  return static_cast<RewardAssetType>(static_cast<int32_t>(n));
}

}  // namespace

nlohmann::ordered_json RewardAssetDataConverter::Write(const RewardAssetData& value) {
  auto out = nlohmann::ordered_json::object();
  out["Type"] = TypeText(value.Type);
  AssetDataConverter::WriteInto(out, value);
  return out;
}

void RewardAssetDataConverter::Read(const nlohmann::json& token, RewardAssetData& value) {
  if (token.is_null()) return;
  if (!token.is_object()) throw Pallomir::Common::JsonReadError("JSON reward is not an object");
  if (auto it = token.find("Type"); it != token.end()) {
    if (it->is_string()) {
      value.Type = TypeFromText(it->get<std::string>());
    } else if (it->is_number_integer()) {
      // Going through text gives a bare number the same length and range checks as a quoted one: 1
      // becomes Gacha, 5000000000 becomes None.
      value.Type = TypeFromText(it->dump());
    } else {
      value.Type = RewardAssetType::None;
    }
  }
  AssetDataConverter::ReadFrom(token, value);
}

}  // namespace AppSync::Datas
