#pragma once

#include <string>

#include "engine/DateTime.h"
#include "netlib/common/CustomJson.h"

namespace Pallomir::Common {

// Date-times travel as "yyyy-MM-dd HH:mm:ss" (no fraction, no zone); the zero
// date-time is a default and left out. Reading also takes the ISO forms, so a
// peer that writes those is understood.
template <>
struct JsonConverter<engine::DateTime> {
  static constexpr const char* kFormat = "yyyy-MM-dd HH:mm:ss";

  static bool IsDefault(const engine::DateTime& value) { return value.Ticks() == 0; }

  static nlohmann::ordered_json Write(const engine::DateTime& value) {
    return value.Format(kFormat);
  }

  static void Read(const nlohmann::json& token, engine::DateTime& value) {
    if (token.is_null()) return;
    if (token.is_string()) {
      const auto& text = token.get_ref<const std::string&>();
      if (auto v = engine::DateTime::TryParseExact(text, kFormat)) {
        value = *v;
        return;
      }
      if (auto v = engine::DateTime::ParseIso(text)) {
        value = *v;
        return;
      }
    }
    throw JsonReadError("JSON value is not a date-time");
  }
};

}  // namespace Pallomir::Common
