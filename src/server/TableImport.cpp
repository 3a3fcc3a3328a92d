#include "server/TableImport.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "netlib/app/BaseDataTable.h"
#include "netlib/common/CustomJson.h"
#include "server/NameRules.h"
#include "server/ServerTables.h"

namespace server {

TableRecord TableImport::ImportFile(IStorage& storage, std::string_view name,
                                    const std::filesystem::path& file) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (ec) throw std::runtime_error("cannot read " + file.string() + ": " + ec.message());
  if (size > kMaxTableBytes) throw std::runtime_error("table file too large: " + file.string());
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) throw std::runtime_error("cannot read " + file.string());
  return Import(storage, name, text);
}

TableRecord TableImport::Import(IStorage& storage, std::string_view name, std::string_view json) {
  // The client stores the table in a file of that name beside its version file.
  if (!NameRules::IsValidTableName(name) || !App::BaseDataTable::IsTableFileName(name)) {
    throw std::runtime_error("invalid table name");
  }
  if (json.size() > kMaxTableBytes) throw std::runtime_error("table too large");
  if (json.starts_with("\xEF\xBB\xBF")) json.remove_prefix(3);
  nlohmann::json rows;
  try {
    rows = Pallomir::Common::CustomJson::Parse(json);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("table is not valid JSON: ") + e.what());
  }
  if (!rows.is_array()) throw std::runtime_error("table must be a JSON array of rows");
  for (const auto& row : rows) {
    if (!row.is_object()) throw std::runtime_error("table rows must be JSON objects");
  }
  // A table the clients could not read would only be refused by every one of them.
  ServerTables::CheckRows(name, json);
  return storage.PutTable(name, json);
}

}  // namespace server
