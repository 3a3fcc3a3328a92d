// A downloaded or cached configuration table, read as each of the seven tables. Rows
// that do not read must leave the table as it was; rows that read must fill a map of
// no more entries than the list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "netlib/app/Table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  App::Table table;
  table.OnParse("BT_SHOP", R"([{"id":1}])");
  for (const char* name :
       {"BT_INAPP_REGEXP", "BT_CONFIG", "BT_AD", "BT_URL", "BT_REWARD", "BT_ASSET", "BT_SHOP"}) {
    const size_t shops = table.Shops.size();
    try {
      table.OnParse(name, text);
    } catch (const std::exception&) {
      if (std::string_view(name) == "BT_SHOP" && table.Shops.size() != shops) std::abort();
      continue;
    }
  }
  if (table.ShopMap.size() > table.Shops.size() || table.AdMap.size() > table.Ads.size() ||
      table.AssetMap.size() > table.Assets.size() ||
      table.ConfigMap.size() > table.Configs.size()) {
    std::abort();
  }
  return 0;
}
