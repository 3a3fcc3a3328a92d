// Fuzzes the table document parser and the converters that run on its rows.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/LanguageTexts.h"
#include "data/Stage_Data.h"
#include "data/XmlTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    game::XmlRowList rows = game::XmlTables::ParseTable(text);
    for (const auto& row : rows) {
      std::int32_t i = 0;
      float f = 0;
      std::string s;
      game::XmlTables::GetData(row, "local_num", i);
      game::XmlTables::GetData(row, "stage_name", s);
      game::XmlTables::GetData(row, "option", f);
      try {
        (void)game::XmlTables::ParseDictionaryToClass<game::Stage_Data>(row);
      } catch (const game::XmlTableError&) {
      }
    }
  } catch (const game::XmlTableError&) {
  }
  try {
    (void)game::LanguageTexts::ParseXml(text);
  } catch (const game::XmlTableError&) {
  }
  return 0;
}
