#pragma once

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "netlib/common/CustomStringEnumConverter.h"

namespace Pallomir::Common {

// Per-member options of a record's field list.
enum class JsonOption : unsigned {
  None = 0,
  EnumName = 1,   // the member is an enum written and read by name (the enum converter)
  WriteOnly = 2,  // written, never read (a computed member)
  ReadOnly = 4,   // read, never written
};
constexpr JsonOption operator|(JsonOption a, JsonOption b) {
  return static_cast<JsonOption>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasOption(JsonOption set, JsonOption flag) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

// Reading failures: malformed text, or a member whose token has the wrong type.
class JsonReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How much a text from outside may make the reader build: nesting of arrays and
// objects, and values in all (containers, members and array items each count
// one). The reader stops at either before it allocates the value past them.
struct JsonLimits {
  size_t maxDepth = 0;
  size_t maxElements = 0;
};

// A text past its JsonLimits; a JsonReadError, so callers that only tell readable
// from unreadable need not know the difference.
class JsonLimitError : public JsonReadError {
 public:
  using JsonReadError::JsonReadError;
};

// A record lists its members in declaration order, one line each, in a member
// template that both the writer and the reader walk:
//
//   struct RankingRequest : BaseRequest {
//     RankingStandardType StandardType{};
//     int32_t RankingID = 0;
//     std::optional<std::string> Desc;          // null until set: left out
//     template <class V> void Fields(V& v) {
//       BaseRequest::Fields(v);
//       v("ST", StandardType, JsonOption::EnumName);
//       v("RI", RankingID);
//     }
//   };
//
// Writing leaves out members that are null (empty std::optional or
// std::shared_ptr) and members at their type's default (0, 0.0, false, an enum
// member with value 0, the zero date-time). Texts, lists, maps and nested records
// held by value are always written, empty or not. Reading fills members whose key
// is present and keeps the constructed value for the others; unknown keys are
// ignored.
struct JsonFieldProbe {
  template <class U>
  void operator()(std::string_view, U&, JsonOption = JsonOption::None) {}
};

template <class T>
concept JsonRecord = requires(T& t, JsonFieldProbe& probe) {
  t.Fields(probe);
};

// A type with a converter of its own specialises JsonConverter<T> with
//   static nlohmann::ordered_json Write(const T&);
//   static void Read(const nlohmann::json&, T&);
// and optionally `static bool IsDefault(const T&)` (without it, never left out).
template <class T>
struct JsonConverter;

template <class T>
concept HasJsonConverter = requires(const T& c, T& m, const nlohmann::json& j) {
  { JsonConverter<T>::Write(c) } -> std::convertible_to<nlohmann::ordered_json>;
  JsonConverter<T>::Read(j, m);
};

namespace json_detail {

using Out = nlohmann::ordered_json;
using In = nlohmann::json;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class V, class H, class E, class A>
struct IsStringMap<std::unordered_map<std::string, V, H, E, A>> : std::true_type {};

[[noreturn]] inline void WrongToken(std::string_view path, std::string_view expected) {
  throw JsonReadError("JSON value at '" + std::string(path) + "' is not " + std::string(expected));
}

template <class T>
bool IsNullOrDefault(const T& value) {
  if constexpr (IsOptional<T>::value || IsShared<T>::value) {
    return !value;
  } else if constexpr (HasJsonConverter<T>) {
    if constexpr (requires { JsonConverter<T>::IsDefault(value); }) {
      return JsonConverter<T>::IsDefault(value);
    } else {
      return false;
    }
  } else if constexpr (std::is_same_v<T, bool>) {
    return !value;
  } else if constexpr (std::is_arithmetic_v<T>) {
    return value == T{};
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value) == 0;
  } else {
    return false;
  }
}

template <class T>
Out WriteValue(const T& value, JsonOption options);

template <class T>
void ReadValue(const In& token, T& value, JsonOption options, std::string_view path);

class ObjectWriter {
 public:
  explicit ObjectWriter(Out& out) : out_(out) {}
  template <class U>
  void operator()(std::string_view key, U& value, JsonOption options = JsonOption::None) {
    if (HasOption(options, JsonOption::ReadOnly)) return;
    if (IsNullOrDefault(value)) return;
    out_[std::string(key)] = WriteValue(value, options);
  }

 private:
  Out& out_;
};

class ObjectReader {
 public:
  ObjectReader(const In& in, std::string_view path) : in_(in), path_(path) {}
  template <class U>
  void operator()(std::string_view key, U& value, JsonOption options = JsonOption::None) {
    if (HasOption(options, JsonOption::WriteOnly)) return;
    auto it = in_.find(key);
    if (it == in_.end()) return;
    std::string path = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    ReadValue(*it, value, options, path);
  }

 private:
  const In& in_;
  std::string path_;
};

inline Out WriteFloat(float value) {
  // The shortest text that reads back as the same float, so 0.1f travels as 0.1.
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return Out(std::strtod(std::string(buf, res.ptr).c_str(), nullptr));
}

template <class T>
Out WriteValue(const T& value, JsonOption options) {
  if constexpr (IsOptional<T>::value || IsShared<T>::value) {
    if (!value) return Out(nullptr);
    return WriteValue(*value, options);
  } else if constexpr (HasJsonConverter<T>) {
    return JsonConverter<T>::Write(value);
  } else if constexpr (JsonRecord<T>) {
    Out out = Out::object();
    ObjectWriter writer(out);
    const_cast<T&>(value).Fields(writer);  // the writer only reads the members
    return out;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return Out(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    return Out(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return WriteFloat(value);
  } else if constexpr (std::is_arithmetic_v<T>) {
    return Out(value);
  } else if constexpr (std::is_enum_v<T>) {
    // Enums without a name list can only travel as numbers.
    if constexpr (NamedEnum<T>) {
      if (HasOption(options, JsonOption::EnumName)) {
        return Out(CustomStringEnumConverter::WriteJson(value));
      }
    }
    return Out(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (IsVector<T>::value) {
    Out out = Out::array();
    for (const auto& e : value) out.push_back(WriteValue(e, options));
    return out;
  } else if constexpr (IsStringMap<T>::value) {
    Out out = Out::object();
    for (const auto& [k, v] : value) out[k] = WriteValue(v, options);
    return out;
  } else {
    static_assert(sizeof(T) == 0, "no JSON form for this member type");
  }
}

template <class T>
void ReadInteger(const In& token, T& value, std::string_view path) {
  if (token.is_number_unsigned()) {
    auto u = token.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) WrongToken(path, "in range");
    value = static_cast<T>(u);
  } else if (token.is_number_integer()) {
    auto i = token.get<int64_t>();
    if constexpr (std::is_unsigned_v<T>) {
      if (i < 0) WrongToken(path, "in range");
      if (static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
        WrongToken(path, "in range");
      }
    } else {
      if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          i > static_cast<int64_t>(std::numeric_limits<T>::max())) {
        WrongToken(path, "in range");
      }
    }
    value = static_cast<T>(i);
  } else {
    WrongToken(path, "an integer");
  }
}

template <class T>
void ReadValue(const In& token, T& value, JsonOption options, std::string_view path) {
  if constexpr (IsOptional<T>::value) {
    if (token.is_null()) {
      value.reset();
      return;
    }
    if (!value) value.emplace();
    ReadValue(token, *value, options, path);
  } else if constexpr (IsShared<T>::value) {
    if (token.is_null()) {
      value.reset();
      return;
    }
    if (!value) value = std::make_shared<typename T::element_type>();
    ReadValue(token, *value, options, path);
  } else if constexpr (HasJsonConverter<T>) {
    JsonConverter<T>::Read(token, value);
  } else if constexpr (JsonRecord<T>) {
    if (token.is_null()) return;
    if (!token.is_object()) WrongToken(path, "an object");
    ObjectReader reader(token, path);
    value.Fields(reader);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (token.is_null()) return;
    if (!token.is_string()) WrongToken(path, "a string");
    value = token.get<std::string>();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!token.is_boolean()) WrongToken(path, "a boolean");
    value = token.get<bool>();
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!token.is_number()) WrongToken(path, "a number");
    value = static_cast<T>(token.get<double>());
  } else if constexpr (std::is_integral_v<T>) {
    ReadInteger(token, value, path);
  } else if constexpr (std::is_enum_v<T>) {
    if constexpr (NamedEnum<T>) {
      if (HasOption(options, JsonOption::EnumName)) {
        CustomStringEnumConverter::ReadJson(token, value);
        return;
      }
    }
    if (auto v = CustomStringEnumConverter::ReadStandard<T>(token)) {
      value = *v;
    } else {
      WrongToken(path, "a member of its enum");
    }
  } else if constexpr (IsVector<T>::value) {
    if (token.is_null()) {
      value.clear();
      return;
    }
    if (!token.is_array()) WrongToken(path, "an array");
    T items;
    items.reserve(token.size());
    size_t i = 0;
    for (const auto& e : token) {
      typename T::value_type item{};
      ReadValue(e, item, options, std::string(path) + "[" + std::to_string(i++) + "]");
      items.push_back(std::move(item));
    }
    value = std::move(items);
  } else if constexpr (IsStringMap<T>::value) {
    if (token.is_null()) {
      value.clear();
      return;
    }
    if (!token.is_object()) WrongToken(path, "an object");
    T items;
    for (const auto& [k, e] : token.items()) {
      typename T::mapped_type item{};
      ReadValue(e, item, options, std::string(path) + "." + k);
      items.insert_or_assign(k, std::move(item));
    }
    value = std::move(items);
  } else {
    static_assert(sizeof(T) == 0, "no JSON form for this member type");
  }
}

}  // namespace json_detail

// The library's JSON settings: compact output, members in declaration order under
// their declared keys, null and default members left out, date-times as
// "yyyy-MM-dd HH:mm:ss". Text that is not valid UTF-8 is written with U+FFFD.
class CustomJson {
 public:
  template <class T>
  static nlohmann::ordered_json ToJson(const T& value) {
    return json_detail::WriteValue(value, JsonOption::None);
  }

  template <class T>
  static std::string SerializeObject(const T& value) {
    return ToJson(value).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }

  // Throws JsonReadError for malformed text or a member of the wrong type.
  static nlohmann::json Parse(std::string_view text);
  // The same within a budget; past it throws JsonLimitError.
  static nlohmann::json Parse(std::string_view text, const JsonLimits& limits);

  template <class T>
  static void FromJson(const nlohmann::json& token, T& target) {
    json_detail::ReadValue(token, target, JsonOption::None, "");
  }

  // Fills an existing object: members whose keys are missing keep their values.
  template <class T>
  static void PopulateObject(std::string_view text, T& target) {
    FromJson(Parse(text), target);
  }
  template <class T>
  static void PopulateObject(std::string_view text, T& target, const JsonLimits& limits) {
    FromJson(Parse(text, limits), target);
  }

  template <class T>
  static T DeserializeObject(std::string_view text) {
    T value{};
    PopulateObject(text, value);
    return value;
  }
};

}  // namespace Pallomir::Common

// Date-times are part of the settings, so every user of CustomJson gets them.
#include "netlib/common/DateTimeJson.h"
