#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/StringHandler.h"
#include "data/FieldDescriptor.h"
#include "data/XmlRow.h"
#include "engine/Log.h"

namespace game {

// The game's static tables: the raw rows of every table asset, the etc
// document of named tunables and the two per-location tables. `XmlLoader`
// owns one; the consumers convert the raw lists into records and may drop them.
class XmlTables {
 public:
  // Reads a text asset by path; no value when the asset is missing.
  using TextSource = std::function<std::optional<std::string>(std::string_view path)>;

  // Table assets, in the order `InitData` parses them.
  static constexpr std::string_view kFoodInfo = "XmlData/Food_Info";
  static constexpr std::string_view kStarGrade = "XmlData/Star_Grade";
  static constexpr std::string_view kLocalArea = "XmlData/Local_Area";
  static constexpr std::string_view kToy = "XmlData/Toy";
  static constexpr std::string_view kStage = "XmlData/Stage";
  static constexpr std::string_view kShoppingBag = "XmlData/ShoppingBag";
  static constexpr std::string_view kCostumeData = "XmlData/CostumeData";
  static constexpr std::string_view kCostumeInfo = "XmlData/CostumeInfo";
  static constexpr std::string_view kCostumeGrade = "XmlData/CostumeGrade";
  static constexpr std::string_view kCostumeSynthesize = "XmlData/CostumeSynthesize";
  static constexpr std::string_view kItem = "XmlData/Item";
  static constexpr std::string_view kItemBox = "XmlData/ItemBox";
  static constexpr std::string_view kMerchant = "XmlData/Merchant";
  static constexpr std::string_view kPackage = "XmlData/Package";
  static constexpr std::string_view kPackageReward = "XmlData/PackageReward";
  static constexpr std::string_view kHelpData = "XmlData/HelpData";
  static constexpr std::string_view kEfficientData = "XmlData/EfficientData";
  static constexpr std::string_view kPassData = "XmlData/PassData";
  static constexpr std::string_view kLanguage = "XmlData/Language";
  static constexpr std::string_view kEtc = "XmlData/Etc";
  static constexpr std::string_view kFoodDataPrefix = "XmlData/Food_Data_";
  static constexpr std::string_view kUpgradeDataPrefix = "XmlData/Operation_Upgrade_";

  // Without a source the engine's assets are read.
  explicit XmlTables(TextSource source = {});

  XmlRowList foodInfoList;
  XmlRowList starGradeList;
  XmlRowList LocalAreaList;
  XmlRowList ToyList;
  XmlRowList StageList;
  XmlRowList ShoppingBagList;
  XmlRowList CostumeDataList;
  XmlRowList CostumeInfoList;
  XmlRowList CostumeGradeList;
  XmlRowList CostumeSynthesizeList;
  XmlRowList HelpList;
  XmlRowList EfficientList;
  XmlRowList PassList;
  XmlRowList ItemList;
  XmlRowList ItemBoxList;
  XmlRowList MerchantList;
  XmlRowList PackageList;
  XmlRowList RewardList;
  XmlRowList LanguageList;
  XmlRowList FoodDataList;
  XmlRowList UpgradeDataList;

  // The etc document, kept for the whole run.
  pugi::xml_document etcDoc;

  // Parses every table asset. A missing or broken table is logged and left
  // empty; the tables after it still load.
  void InitData();
  // Parses the etc document; a missing or broken one is logged and left empty.
  void InitEtcData();
  // Parses "XmlData/Food_Data_{n}" and "XmlData/Operation_Upgrade_{n}".
  void LoadLocateStageData(int localNum);

  // A table asset's rows. A missing asset logs "XML file not assigned!", a
  // broken one logs the table's path and the fault; both give no rows.
  XmlRowList GetListFromTextAsset(std::string_view path) const;
  // Same for a table loaded by path at run time; a missing one logs "XML file not found!".
  XmlRowList GetListFromXml(std::string_view path) const;

  // The rows of one table document. Throws XmlTableError on malformed XML, a
  // number that does not parse, a column repeated within a row, or a key with
  // no value element after it.
  static XmlRowList ParseTable(std::string_view text);
  static XmlValue ParseValueNode(const pugi::xml_node& node);

  // The text of the first etc element of that name under a `Root` element,
  // split at every ","; no value when there is none.
  std::optional<std::vector<std::string>> LoadEtc(std::string_view name) const;

  // Column `column` (from 1) of an etc entry as T, or `fallback` when the entry,
  // the column or a value of that type is not there (logged).
  template <typename T>
  T EtcValue(std::string_view name, std::size_t column, T fallback) const {
    auto values = LoadEtc(name);
    if (!values) {
      engine::Log::Error("Etc entry '{}' not found", name);
      return fallback;
    }
    if (column == 0 || column > values->size()) {
      engine::Log::Warning("Etc entry '{}' has no column {}", name, column);
      return fallback;
    }
    T value{};
    try {
      StringHandler::ParseEtcString<T>((*values)[column - 1], value);
    } catch (const std::runtime_error& e) {
      engine::Log::Warning("Etc entry '{}' column {}: {}", name, column, e.what());
      return fallback;
    }
    return value;
  }

  // Reads one column as TValue (int32, float, string or an enumeration) by the
  // tables' strict rule: true only when the stored type fits; false and a zero
  // value otherwise. An integer column is never widened to float.
  template <typename TValue>
  static bool GetData(const XmlRow& row, std::string_view key, TValue& value) {
    value = TValue{};
    auto it = row.find(key);
    if (it == row.end()) return false;
    const XmlValue& stored = it->second;
    if constexpr (std::is_same_v<TValue, std::int32_t>) {
      if (auto* i = std::get_if<std::int32_t>(&stored)) {
        value = *i;
        return true;
      }
      if (auto* s = std::get_if<std::string>(&stored)) {
        std::int32_t parsed = 0;
        if (StringHandler::TryParseInt(*s, parsed)) {
          value = parsed;
          return true;
        }
      }
      return false;
    } else if constexpr (std::is_same_v<TValue, float>) {
      if (auto* f = std::get_if<float>(&stored)) {
        value = *f;
        return true;
      }
      return false;
    } else if constexpr (std::is_same_v<TValue, std::string>) {
      if (auto* s = std::get_if<std::string>(&stored)) {
        value = *s;
        return true;
      }
      return false;
    } else if constexpr (std::is_enum_v<TValue>) {
      if (auto* i = std::get_if<std::int32_t>(&stored)) {
        value = static_cast<TValue>(*i);
        return true;
      }
      return false;
    } else {
      static_assert(std::is_enum_v<TValue>, "GetData reads int32, float, string or an enum");
    }
  }

  // A default T filled from the row's columns whose names are T's field names;
  // other columns are ignored, fields without a column keep their defaults.
  template <DescribedRecord T>
  static T ParseDictionaryToClass(const XmlRow& row) {
    T record{};
    std::apply([&](const auto&... field) { (Fill(row, field, record), ...); }, T::Fields());
    return record;
  }

  template <DescribedRecord T>
  static std::vector<T> ParseDictionaryToList(const XmlRowList& rows) {
    std::vector<T> records;
    records.reserve(rows.size());
    for (const auto& row : rows) records.push_back(ParseDictionaryToClass<T>(row));
    return records;
  }

  // The table assets in load order, each with the raw list it fills.
  std::vector<std::pair<std::string_view, XmlRowList*>> TableCatalogue();

 private:
  template <typename T, typename M>
  static void Fill(const XmlRow& row, const Field<T, M>& field, T& record) {
    auto it = row.find(field.name);
    if (it != row.end()) ConvertColumn(it->second, record.*(field.member), field.name);
  }

  XmlRowList LoadTable(std::string_view path, std::string_view missingText) const;

  TextSource source_;
};

}  // namespace game
