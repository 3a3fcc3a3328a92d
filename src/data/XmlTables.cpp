/*
 * Turns XML text assets into lists of typed rows and converts their columns to field types. Text
 * comes through source_, ParseTable builds the rows, and LoadTable turns a missing or malformed
 * table into a logged error and an empty list. InitData fills the fixed tables,
 * LoadLocateStageData the two per-location ones. The etc document is kept as a parsed tree that
 * LoadEtc searches on each call. ConvertColumn throws XmlTableError when a value does not fit its
 * field.
 */
#include "data/XmlTables.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/Assets.h"

namespace game {

namespace {

// The next node after `n` in document order inside `top`, or none. Walks without
// recursion, so deep nesting in a broken file cannot exhaust the stack.
pugi::xml_node NextInside(pugi::xml_node n, const pugi::xml_node& top) {
  // Goes down first, then sideways, then up. In a top element holding b (with text x) and c, the
  // order is b, x, c: from x it climbs to b and takes its sibling.
  if (n.first_child()) return n.first_child();
  while (n != top && !n.next_sibling()) n = n.parent();
  // Stops here so that siblings of the top element are not visited.
  if (n == top) return {};
  return n.next_sibling();
}

// The text content of an element: all of its text below it, in order.
std::string InnerText(const pugi::xml_node& node) {
  std::string text;
  for (pugi::xml_node n = node.first_child(); n; n = NextInside(n, node)) {
    // Plain text and CDATA are joined without trimming. Text made only of whitespace is dropped by
    // the parser's default options, so such an element reads as empty.
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
  }
  return text;
}

std::string FloatText(float f) {
  // The shortest text that reads back as the same float, so 0.1f gives "0.1". It fits easily in 32
  // characters and does not depend on the locale.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

[[noreturn]] void Unfit(std::string_view column, std::string_view why) {
  std::string message = "Column '";
  message += column;
  message += "': ";
  message += why;
  throw XmlTableError(message);
}

}  // namespace

void ConvertColumn(const XmlValue& value, std::int32_t& out, std::string_view column) {
  if (auto* i = std::get_if<std::int32_t>(&value)) {
    out = *i;
  } else if (auto* f = std::get_if<float>(&value)) {
    // Rounded to the nearest whole number, ties to even (the default rounding mode).
    const double rounded = std::nearbyint(static_cast<double>(*f));
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    // Both limits are exact in a double. In range, 2.5 becomes 2 and 3.5 becomes 4.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max())) {
      Unfit(column, "float out of range for an integer field");
    }
    out = static_cast<std::int32_t>(rounded);
  } else if (auto* s = std::get_if<std::string>(&value)) {
    if (!StringHandler::TryParseInt(*s, out)) Unfit(column, "text is not a whole number");
  } else {
    Unfit(column, "empty value for an integer field");
  }
}

void ConvertColumn(const XmlValue& value, float& out, std::string_view column) {
  if (auto* i = std::get_if<std::int32_t>(&value)) {
    // Whole numbers beyond 2^24 may lose their last digits: 16777217 becomes 16777216.
    out = static_cast<float>(*i);
  } else if (auto* f = std::get_if<float>(&value)) {
    out = *f;
  } else if (auto* s = std::get_if<std::string>(&value)) {
    if (!StringHandler::TryParseFloat(*s, out)) Unfit(column, "text is not a number");
  } else {
    Unfit(column, "empty value for a float field");
  }
}

void ConvertColumn(const XmlValue& value, bool& out, std::string_view column) {
  if (auto* i = std::get_if<std::int32_t>(&value)) {
    out = *i != 0;
  } else if (auto* f = std::get_if<float>(&value)) {
    out = *f != 0.0f;
  } else if (auto* s = std::get_if<std::string>(&value)) {
    // Text must spell the word, in any case and with outer spaces allowed: " TRUE " is true, but
    // the text "1" is an error although the integer 1 is true.
    std::string_view text = *s;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
      text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
      text.remove_suffix(1);
    }
    std::string lower;
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true") {
      out = true;
    } else if (lower == "false") {
      out = false;
    } else {
      Unfit(column, "text is not True or False");
    }
  } else {
    Unfit(column, "empty value for a bool field");
  }
}

void ConvertColumn(const XmlValue& value, std::string& out, std::string_view /*column*/) {
  if (auto* i = std::get_if<std::int32_t>(&value)) {
    out = std::to_string(*i);
  } else if (auto* f = std::get_if<float>(&value)) {
    out = FloatText(*f);
  } else if (auto* s = std::get_if<std::string>(&value)) {
    out = *s;
  } else {
    // Text is the one field type that accepts an empty column; the number and bool overloads
    // throw.
    out.clear();
  }
}

XmlTables::XmlTables(TextSource source) : source_(std::move(source)) {
  // An empty std::function would throw when called, so the asset loader stands in for it.
  if (!source_) source_ = [](std::string_view path) { return engine::Assets::LoadText(path); };
}

std::vector<std::pair<std::string_view, XmlRowList*>> XmlTables::TableCatalogue() {
  // The pointers lead to this object's own lists, so the catalogue must not outlive it. A table
  // left out here is not filled by InitData; the per-location tables and the etc document load
  // separately.
  return {
      {kFoodInfo, &foodInfoList},
      {kStarGrade, &starGradeList},
      {kLocalArea, &LocalAreaList},
      {kToy, &ToyList},
      {kStage, &StageList},
      {kShoppingBag, &ShoppingBagList},
      {kCostumeData, &CostumeDataList},
      {kCostumeInfo, &CostumeInfoList},
      {kCostumeGrade, &CostumeGradeList},
      {kCostumeSynthesize, &CostumeSynthesizeList},
      {kItem, &ItemList},
      {kItemBox, &ItemBoxList},
      {kMerchant, &MerchantList},
      {kPackage, &PackageList},
      {kPackageReward, &RewardList},
      {kHelpData, &HelpList},
      {kEfficientData, &EfficientList},
      {kPassData, &PassList},
      {kLanguage, &LanguageList},
  };
}

void XmlTables::InitData() {
  for (auto& [path, list] : TableCatalogue()) *list = GetListFromTextAsset(path);
}

void XmlTables::InitEtcData() {
  // Reset first, so a missing document leaves no values from an earlier load.
  etcDoc.reset();
  auto text = source_(kEtc);
  if (!text) {
    engine::Log::Error("XML file not assigned! ({})", kEtc);
    return;
  }
  pugi::xml_parse_result result = etcDoc.load_buffer(text->data(), text->size());
  if (!result) {
    engine::Log::Error("XML table {} is malformed: {} at offset {}", kEtc, result.description(),
                       result.offset);
    // The parser keeps the part it read before the error; dropping it makes LoadEtc find nothing
    // rather than half a document.
    etcDoc.reset();
  }
}

void XmlTables::LoadLocateStageData(int localNum) {
  // Location 3 reads the two paths ending in 3. Rows of the previous location are gone even when a
  // new table is missing, and references into either list become invalid.
  FoodDataList.clear();
  UpgradeDataList.clear();
  FoodDataList = GetListFromXml(std::string(kFoodDataPrefix) + std::to_string(localNum));
  UpgradeDataList = GetListFromXml(std::string(kUpgradeDataPrefix) + std::to_string(localNum));
}

XmlRowList XmlTables::GetListFromTextAsset(std::string_view path) const {
  return LoadTable(path, "XML file not assigned!");
}

XmlRowList XmlTables::GetListFromXml(std::string_view path) const {
  return LoadTable(path, "XML file not found!");
}

XmlRowList XmlTables::LoadTable(std::string_view path, std::string_view missingText) const {
  auto text = source_(path);
  if (!text) {
    engine::Log::Error("{} ({})", missingText, path);
    return {};
  }
  try {
    return ParseTable(*text);
  } catch (const XmlTableError& e) {
    // One broken table must not keep the others from loading.
    engine::Log::Error("XML table {} is malformed: {}", path, e.what());
    // One bad value or repeated column drops the whole table, not just its row.
    return {};
  }
}

XmlValue XmlTables::ParseValueNode(const pugi::xml_node& node) {
  // The element's name picks the type: an integer element holding 12 gives the number 12, while an
  // unknown name gives an empty value.
  const std::string_view type = node.name();
  if (type == "string") return InnerText(node);
  if (type == "integer") {
    std::int32_t value = 0;
    const std::string text = InnerText(node);
    if (!StringHandler::TryParseInt(text, value)) {
      throw XmlTableError("'" + text + "' is not a 32-bit integer");
    }
    return value;
  }
  if (type == "float") {
    float value = 0;
    const std::string text = InnerText(node);
    if (!StringHandler::TryParseFloat(text, value)) {
      throw XmlTableError("'" + text + "' is not a float");
    }
    return value;
  }
  return std::monostate{};
}

XmlRowList XmlTables::ParseTable(std::string_view text) {
  pugi::xml_document doc;
  pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
  if (!result) {
    throw XmlTableError(std::string("malformed XML: ") + result.description() + " at offset " +
                        std::to_string(result.offset));
  }
  XmlRowList rows;
  // The parser accepts several top-level elements, so rows from every Root are gathered in
  // document order.
  for (pugi::xml_node root = doc.child("Root"); root; root = root.next_sibling("Root")) {
    for (pugi::xml_node group = root.child("group"); group; group = group.next_sibling("group")) {
      XmlRow row;
      for (pugi::xml_node key = group.child("key"); key; key = key.next_sibling("key")) {
        std::string name = InnerText(key);
        // A column is a key element followed by its value element. The parser's default options
        // leave out comments and blank text, so neither can come between them.
        pugi::xml_node valueNode = key.next_sibling();
        if (!valueNode) throw XmlTableError("key '" + name + "' has no value element");
        XmlValue value = ParseValueNode(valueNode);
        // emplace does not overwrite, so a false second member means the column is already there.
        // The name is copied in, which keeps it usable in the message.
        if (!row.emplace(name, std::move(value)).second) {
          throw XmlTableError("column '" + name + "' repeated in one row");
        }
      }
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

std::optional<std::vector<std::string>> XmlTables::LoadEtc(std::string_view name) const {
  // Document order, like the path "//Root/name": the first match under any Root.
  pugi::xml_node found;
  // After a reset the document has no children, so the loop does not run and the result is
  // nullopt.
  for (pugi::xml_node n = etcDoc.first_child(); n; n = NextInside(n, etcDoc)) {
    if (n.type() == pugi::node_element && std::string_view(n.name()) == name &&
        std::string_view(n.parent().name()) == "Root" && n.parent().type() == pugi::node_element) {
      found = n;
      break;
    }
  }
  if (!found) return std::nullopt;
  std::vector<std::string> values;
  const std::string text = InnerText(found);
  std::size_t start = 0;
  // Empty pieces are kept and nothing is trimmed: "a,,b" gives "a", "" and "b", and an empty
  // element gives one empty string.
  while (true) {
    std::size_t comma = text.find(',', start);
    // Without a further comma the count is huge and substr cuts it at the end of the text. The
    // start is at most the text's length, so substr cannot throw for its position.
    values.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return values;
}

}  // namespace game
