#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "server/IStorage.h"

namespace server {

// The admin road for configuration tables: a JSON file of rows becomes the next
// version of a named table. Input is checked whole before anything is stored, so
// a broken file never replaces a good table.
class TableImport {
 public:
  static constexpr size_t kMaxTableBytes = size_t{8} * 1024 * 1024;

  // Throws std::runtime_error for a bad name ("invalid table name"), a file that
  // cannot be read, is too large, or is not a JSON array of rows, and for rows of a
  // known table (BT_ASSET, ...) that do not read as its row type.
  static TableRecord ImportFile(IStorage& storage, std::string_view name,
                                const std::filesystem::path& file);
  static TableRecord Import(IStorage& storage, std::string_view name, std::string_view json);
};

}  // namespace server
