#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "netlib/app/BaseDataTable.h"
#include "netlib/app/TableRows.h"

namespace App {

// The seven configuration tables: one list each in the server's row order, and a map
// by key for the keyed ones (a later row with the same key wins). Table names are
// matched without letter case; a name of no table is ignored.
class BaseTable : public BaseDataTable {
 public:
  std::vector<BaseInappRegexp> InappRegexps;
  std::vector<BaseConfig> Configs;
  std::unordered_map<std::string, BaseConfig> ConfigMap;
  std::vector<BaseAd> Ads;
  std::unordered_map<int32_t, BaseAd> AdMap;
  std::vector<BaseUrl> Urls;
  std::unordered_map<int32_t, BaseUrl> UrlMap;
  std::vector<BaseReward> Rewards;
  std::vector<BaseAsset> Assets;
  std::unordered_map<int32_t, BaseAsset> AssetMap;
  std::vector<BaseShop> Shops;
  std::unordered_map<int32_t, BaseShop> ShopMap;

  // The value of the BT_CONFIG row with that key; 0 and false when there is none.
  bool ConfigTryGetValue(const std::string& key, int32_t& value) const;

  // The row of that id, or null.
  const BaseAd* FindAd(int32_t id) const;
  const BaseAsset* FindAsset(int32_t id) const;
  const BaseShop* FindShop(int32_t id) const;

  // Empty text or JSON null leaves the table as it was; rows that do not parse throw
  // and leave it as it was too.
  bool OnParse(const std::string& name, std::string_view json) override;
};

}  // namespace App
