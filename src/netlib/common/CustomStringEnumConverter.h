#pragma once

#include <nlohmann/json.hpp>

#include <cctype>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "netlib/common/EnumMembers.h"

namespace Pallomir::Common {

// Enum members by name for the members that declare it (JsonOption::EnumName).
class CustomStringEnumConverter {
 public:
  // The member's name; a value that is no single named member (a combination of
  // flags, an undefined number) throws std::invalid_argument("Enum not found").
  template <class E>
  static std::string WriteJson(E value) {
    static_assert(std::is_enum_v<E>, "Only type Enum is supported");
    for (const auto& m : MembersOf<E>()) {
      if (m.value == value) return std::string(m.name);
    }
    throw std::invalid_argument("Enum not found");
  }

  // A member name (exact, else ignoring case), a number, or a number in text.
  // Anything else leaves `value` as it was: reading goes on with the rest.
  template <class E>
  static void ReadJson(const nlohmann::json& token, E& value) {
    if (auto v = ReadStandard<E>(token)) value = *v;
  }

  // True and the member when some member name equals `input` ignoring case;
  // otherwise false and the default value.
  template <class E>
  static bool EnumTryParse(std::string_view input, E& value) {
    for (const auto& m : MembersOf<E>()) {
      if (EqualsIgnoreCase(m.name, input)) {
        value = m.value;
        return true;
      }
    }
    value = E{};
    return false;
  }

  // The plain enum reading shared with members without the converter.
  template <class E>
  static std::optional<E> ReadStandard(const nlohmann::json& token) {
    using U = std::underlying_type_t<E>;
    if (token.is_number_integer()) {
      if (token.is_number_unsigned()) {
        auto u = token.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<U>::max())) return std::nullopt;
        return static_cast<E>(static_cast<U>(u));
      }
      auto i = token.get<int64_t>();
      if (i < static_cast<int64_t>(std::numeric_limits<U>::min()) ||
          (i > 0 &&
           static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<U>::max()))) {
        return std::nullopt;
      }
      return static_cast<E>(static_cast<U>(i));
    }
    if (!token.is_string()) return std::nullopt;
    const auto& text = token.get_ref<const std::string&>();
    if constexpr (NamedEnum<E>) {
      for (const auto& m : MembersOf<E>()) {
        if (m.name == text) return m.value;
      }
      for (const auto& m : MembersOf<E>()) {
        if (EqualsIgnoreCase(m.name, text)) return m.value;
      }
    }
    if (!text.empty()) {
      try {
        size_t used = 0;
        long long n = std::stoll(text, &used);
        if (used == text.size() && n >= static_cast<long long>(std::numeric_limits<U>::min()) &&
            (n <= 0 || static_cast<unsigned long long>(n) <=
                           static_cast<unsigned long long>(std::numeric_limits<U>::max()))) {
          return static_cast<E>(static_cast<U>(n));
        }
      } catch (const std::exception&) {
      }
    }
    return std::nullopt;
  }

 private:
  static bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(a[i])) !=
          std::tolower(static_cast<unsigned char>(b[i]))) {
        return false;
      }
    }
    return true;
  }
};

}  // namespace Pallomir::Common
