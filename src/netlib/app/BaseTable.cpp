#include "netlib/app/BaseTable.h"

#include <cctype>
#include <optional>
#include <utility>

#include "netlib/common/CollectionExtensions.h"
#include "netlib/common/CustomJson.h"

namespace App {

namespace {

using Pallomir::Common::CollectionExtensions;
using Pallomir::Common::CustomJson;

// The rows, or nothing when the text holds no list at all.
template <class Row>
std::optional<std::vector<Row>> ReadRows(std::string_view json) {
  if (json.empty()) return std::nullopt;
  nlohmann::json token = CustomJson::Parse(json);
  if (token.is_null()) return std::nullopt;
  if (!token.is_array()) throw Pallomir::Common::JsonReadError("table rows are not a JSON array");
  std::vector<Row> rows;
  CustomJson::FromJson(token, rows);
  return rows;
}

template <class Row>
void Take(std::string_view json, std::vector<Row>& list) {
  if (auto rows = ReadRows<Row>(json)) list = std::move(*rows);
}

template <class Row, class Map, class Key>
void Take(std::string_view json, std::vector<Row>& list, Map& map, Key key) {
  auto rows = ReadRows<Row>(json);
  if (!rows) return;
  Map built = CollectionExtensions::SafeToDictionary(*rows, key);
  list = std::move(*rows);
  map = std::move(built);
}

template <class Map>
const typename Map::mapped_type* Find(const Map& map, int32_t id) {
  auto it = map.find(id);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

bool BaseTable::OnParse(const std::string& name, std::string_view json) {
  if (name.empty()) return false;
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "BT_INAPP_REGEXP") {
    Take(json, InappRegexps);
  } else if (upper == "BT_CONFIG") {
    Take(json, Configs, ConfigMap, [](const BaseConfig& r) { return r.key; });
  } else if (upper == "BT_AD") {
    Take(json, Ads, AdMap, [](const BaseAd& r) { return r.id; });
  } else if (upper == "BT_URL") {
    Take(json, Urls, UrlMap, [](const BaseUrl& r) { return r.id; });
  } else if (upper == "BT_REWARD") {
    Take(json, Rewards);
  } else if (upper == "BT_ASSET") {
    Take(json, Assets, AssetMap, [](const BaseAsset& r) { return r.id; });
  } else if (upper == "BT_SHOP") {
    Take(json, Shops, ShopMap, [](const BaseShop& r) { return r.id; });
  }
  return true;
}

bool BaseTable::ConfigTryGetValue(const std::string& key, int32_t& value) const {
  auto it = ConfigMap.find(key);
  if (it == ConfigMap.end()) {
    value = 0;
    return false;
  }
  value = it->second.value;
  return true;
}

const BaseAd* BaseTable::FindAd(int32_t id) const {
  return Find(AdMap, id);
}

const BaseAsset* BaseTable::FindAsset(int32_t id) const {
  return Find(AssetMap, id);
}

const BaseShop* BaseTable::FindShop(int32_t id) const {
  return Find(ShopMap, id);
}

}  // namespace App
