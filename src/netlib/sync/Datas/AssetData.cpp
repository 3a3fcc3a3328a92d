/*
 * Turns counted assets into their JSON form and back, keeping the options text unescaped in
 * memory. Write and Read handle a whole token, while WriteInto and ReadFrom do the work on the
 * three keys and also serve the reward converter, which adds a key of its own.
 */
#include "netlib/sync/Datas/AssetData.h"

#include "netlib/sync/SyncText.h"

namespace AppSync::Datas {

void AssetData::SetOption(std::string_view setString) {
  Options = SyncText::ReplaceAll(std::string(setString), "\\\"", "\"");
}

bool AssetData::IsOptionsEmpty() const {
  return SyncText::IsNullOrWhiteSpace(Options) || Options == EmptyOptions;
}

std::string AssetDataConverter::EscapeOptions(const std::string& options) {
  return SyncText::ReplaceAll(options, "\"", "\\\"");
}

std::string AssetDataConverter::UnescapeOptions(const std::string& options) {
  // The longer sequence must go first: with the order swapped, \\" would lose one backslash and
  // stay behind as \".
  std::string text = SyncText::ReplaceAll(options, "\\\\\"", "\"");
  return SyncText::ReplaceAll(std::move(text), "\\\"", "\"");
}

void AssetDataConverter::WriteInto(nlohmann::ordered_json& out, const AssetData& value) {
  out["Id"] = value.Id;
  out["Count"] = value.Count;
  out["Options"] = EscapeOptions(value.Options);
}

void AssetDataConverter::ReadFrom(const nlohmann::json& token, AssetData& value) {
  using Pallomir::Common::CustomJson;
  if (auto it = token.find("Id"); it != token.end()) CustomJson::FromJson(*it, value.Id);
  if (auto it = token.find("Count"); it != token.end()) CustomJson::FromJson(*it, value.Count);
  if (auto it = token.find("Options"); it != token.end()) {
    // Reading into a copy means a throw from FromJson leaves value.Options as it was, though Id
    // and Count may already be replaced.
    std::string options = value.Options;
    CustomJson::FromJson(*it, options);
    value.Options = UnescapeOptions(options);
  }
}

nlohmann::ordered_json AssetDataConverter::Write(const AssetData& value) {
  auto out = nlohmann::ordered_json::object();
  WriteInto(out, value);
  return out;
}

void AssetDataConverter::Read(const nlohmann::json& token, AssetData& value) {
  // Null leaves the value untouched; it has to be tested first, since the object check below would
  // throw on it.
  if (token.is_null()) return;
  if (!token.is_object()) throw Pallomir::Common::JsonReadError("JSON asset is not an object");
  ReadFrom(token, value);
}

}  // namespace AppSync::Datas
