#pragma once

#include <cstddef>
#include <string_view>

namespace server {

// What the server accepts as names from outside.
class NameRules {
 public:
  static constexpr size_t kMaxUniqueIdBytes = 128;
  static constexpr size_t kMaxTableNameBytes = 64;

  // Nicknames follow the rule the client shares (Pallomir::Common::NickNameRule).

  // A non-empty account id of printable ASCII, at most 128 bytes.
  static bool IsValidUniqueId(std::string_view uniqueId);

  // Letters, digits and "_", starting with a letter, at most 64 bytes. The client
  // stores each table in a file named after it, so nothing that could reach
  // another directory may pass.
  static bool IsValidTableName(std::string_view name);
};

}  // namespace server
