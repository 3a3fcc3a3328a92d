#pragma once

#include <string>
#include <string_view>

namespace AppSync {

// Unique ids and table names become file names in the library's data directories and
// some of them come from the server or from stored settings, so a name that could
// reach another directory or confuse a file system is refused.
class SyncFileName {
 public:
  // False for an empty name and for one holding "/", "\\", ".." or a control character.
  static bool IsSafe(std::string_view name);
  // Throws std::invalid_argument("Unsafe file name: ...") unless IsSafe.
  static void Check(std::string_view name);
  // The name with control characters written as \xNN, for error texts and logs.
  static std::string Printable(std::string_view name);
};

}  // namespace AppSync
