#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "netlib/common/CustomJson.h"

namespace App {

// A dotted version number of two to four parts ("1.4", "1.4.2", "1.4.2.7"); a
// part that was not given is -1, so "1.4" sorts before "1.4.0".
struct Version {
  int32_t Major = 0;
  int32_t Minor = 0;
  int32_t Build = -1;
  int32_t Revision = -1;

  // Two to four parts of decimal digits, each within 32 bits; nothing else.
  static std::optional<Version> TryParse(std::string_view text);
  std::string ToString() const;

  auto operator<=>(const Version&) const = default;
};

}  // namespace App

namespace Pallomir::Common {

// Travels as its dotted text; a text that is no version fails the read.
template <>
struct JsonConverter<App::Version> {
  static nlohmann::ordered_json Write(const App::Version& value) { return value.ToString(); }
  static void Read(const nlohmann::json& token, App::Version& value) {
    if (token.is_string()) {
      if (auto v = App::Version::TryParse(token.get_ref<const std::string&>())) {
        value = *v;
        return;
      }
    }
    throw JsonReadError("JSON value is not a version number");
  }
};

}  // namespace Pallomir::Common
