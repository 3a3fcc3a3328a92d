#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/CustomNumeric.h"
#include "data/JsonPath.h"

namespace game {

// Money in the save is its display text ("1.5a"), so a saved amount keeps two decimals of
// its mantissa. Attached to the money fields only.
class CustomNumericConverter {
 public:
  static void Write(std::string& out, const std::shared_ptr<CustomNumeric>& value);
  // Anything but a JSON string counts as no text, which the money parser refuses with its
  // own message ("Input string cannot be null or empty.").
  static void Read(const nlohmann::json& json, std::shared_ptr<CustomNumeric>& value,
                   const JsonPath& path);
  // A record read without its money key gets zero rather than no value: an absent amount
  // would be written as null, and that save could never be read again.
  static void Missing(std::shared_ptr<CustomNumeric>& value);
};

}  // namespace game
