/*
 * Turns a value into JSON by choosing a form from its type at compile time. Write calls itself for
 * optionals, shared pointers, vector elements and map values; for a record it passes a Writer to
 * Fields, and the Writer calls Write again for each member. SerializeObject turns the finished
 * tree into text. Nothing is kept between calls.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/DateTime.h"
#include "netlib/common/CustomJson.h"

namespace AppSync {

// The JSON writer's plain form, which a merged journal entry is stored in: every
// member written, null and default ones included, date-times in the ISO 8601
// round-trip form. Records with a converter of their own still use it.
class DefaultJson {
 public:
  template <class T>
  static std::string SerializeObject(const T& value) {
    // Compact, on one line, with non-ASCII characters left as they are. The replace handler puts
    // U+FFFD in place of invalid UTF-8, where the default handler would throw.
    return Write(value).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }

  template <class T>
  static nlohmann::ordered_json Write(const T& value) {
    using Pallomir::Common::HasJsonConverter;
    using Pallomir::Common::JsonRecord;
    // An empty optional or pointer becomes null; a filled one is written as the bare value it
    // holds.
    if constexpr (IsOptional<T>::value || IsShared<T>::value) {
      if (!value) return nullptr;
      return Write(*value);
    } else if constexpr (std::is_same_v<T, engine::DateTime>) {
      return value.ToIsoString();
    } else if constexpr (HasJsonConverter<T>) {
      // Tested before JsonRecord because a type can have both: AssetData also has Fields, and
      // taking that path would write its options without the extra escaping.
      return Pallomir::Common::JsonConverter<T>::Write(value);
    } else if constexpr (JsonRecord<T>) {
      auto out = nlohmann::ordered_json::object();
      Writer writer{out};
      const_cast<T&>(value).Fields(writer);  // the writer only reads the members
      return out;
    } else if constexpr (std::is_same_v<T, std::string> || std::is_arithmetic_v<T>) {
      return value;
    } else if constexpr (std::is_enum_v<T>) {
      return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (IsVector<T>::value) {
      auto out = nlohmann::ordered_json::array();
      for (const auto& e : value) out.push_back(Write(e));
      return out;
    } else if constexpr (IsStringMap<T>::value) {
      auto out = nlohmann::ordered_json::object();
      for (const auto& [k, v] : value) out[k] = Write(v);
      return out;
    } else {
      // The condition depends on T, so it fails only when Write is instantiated for a type no
      // branch handles.
      static_assert(sizeof(T) == 0, "no JSON form for this member type");
    }
  }

 private:
  // The same type tests the library's writer uses.
  template <class T>
  using IsOptional = Pallomir::Common::json_detail::IsOptional<T>;
  template <class T>
  using IsShared = Pallomir::Common::json_detail::IsShared<T>;
  template <class T>
  using IsVector = Pallomir::Common::json_detail::IsVector<T>;
  template <class T>
  using IsStringMap = Pallomir::Common::json_detail::IsStringMap<T>;

  struct Writer {
    nlohmann::ordered_json& out;
    template <class U>
    void operator()(std::string_view key, U& value,
                    Pallomir::Common::JsonOption options = Pallomir::Common::JsonOption::None) {
      // Only ReadOnly members are skipped; WriteOnly ones, such as the "After" of ChangeValue, are
      // written.
      if (Pallomir::Common::HasOption(options, Pallomir::Common::JsonOption::ReadOnly)) return;
      if constexpr (std::is_enum_v<U>) {
        // Without the EnumName option an enum falls through to Write and is stored as its
        // underlying number.
        if (Pallomir::Common::HasOption(options, Pallomir::Common::JsonOption::EnumName)) {
          out[std::string(key)] = Pallomir::Common::CustomStringEnumConverter::WriteJson(value);
          return;
        }
      }
      out[std::string(key)] = Write(value);
    }
  };
};

}  // namespace AppSync
