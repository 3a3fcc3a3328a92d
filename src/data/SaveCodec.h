#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "data/JsonPath.h"
#include "data/SaveField.h"
#include "data/SaveList.h"
#include "engine/DateTime.h"

namespace game {

// The save file's text form, driven by the field lists of SaveSchema<T>. Writing appends
// straight to a string so that the exact text (key order, nulls, number and time forms) is
// ours; reading walks an nlohmann document and leaves missing keys at the new record's
// values.
class SaveCodec {
 public:
  template <class T>
  static void WriteRecord(std::string& out, const T& record);
  template <class T>
  static void ReadRecord(const nlohmann::json& json, T& record, const JsonPath& path);

  static void WriteInt(std::string& out, std::int64_t value);
  static void WriteFloat(std::string& out, float value);
  // Quoted and escaped; bytes that are not UTF-8 become U+FFFD so the text stays readable.
  static void WriteString(std::string& out, std::string_view text);

  static int ReadInt(const nlohmann::json& json, const JsonPath& path);
  static float ReadFloat(const nlohmann::json& json, const JsonPath& path);

  // "<what> at path: <path>" as a JsonSerializationError.
  [[noreturn]] static void Fail(std::string_view what, const JsonPath& path);

  // The form of a member without a converter of its own.
  template <class M, class Enable = void>
  struct Value;

 private:
  template <class F>
  using ConverterOf =
      std::conditional_t<std::is_void_v<typename F::converter_type>, Value<typename F::member_type>,
                         typename F::converter_type>;
};

template <class T>
void SaveCodec::WriteRecord(std::string& out, const T& record) {
  out += '{';
  bool first = true;
  std::apply(
      [&](const auto&... field) {
        auto one = [&](const auto& f) {
          if (!first) out += ',';
          first = false;
          out += '"';
          out += f.key;
          out += "\":";
          ConverterOf<std::decay_t<decltype(f)>>::Write(out, record.*(f.member));
        };
        (one(field), ...);
      },
      SaveSchema<T>::fields);
  out += '}';
}

template <class T>
void SaveCodec::ReadRecord(const nlohmann::json& json, T& record, const JsonPath& path) {
  if (!json.is_object()) Fail("Expected object", path);
  std::apply(
      [&](const auto&... field) {
        auto one = [&](const auto& f) {
          using Converter = ConverterOf<std::decay_t<decltype(f)>>;
          auto it = json.find(f.key);
          if (it != json.end()) {
            Converter::Read(*it, record.*(f.member), path.Key(f.key));
          } else if constexpr (requires { Converter::Missing(record.*(f.member)); }) {
            Converter::Missing(record.*(f.member));
          }
        };
        (one(field), ...);
      },
      SaveSchema<T>::fields);
}

template <>
struct SaveCodec::Value<int> {
  static void Write(std::string& out, int value) { WriteInt(out, value); }
  static void Read(const nlohmann::json& json, int& value, const JsonPath& path) {
    value = ReadInt(json, path);
  }
};

// Enumerations are saved as their integers; any integer reads back, as the format allows.
template <class E>
struct SaveCodec::Value<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Write(std::string& out, E value) { WriteInt(out, static_cast<std::int64_t>(value)); }
  static void Read(const nlohmann::json& json, E& value, const JsonPath& path) {
    value = static_cast<E>(ReadInt(json, path));
  }
};

template <>
struct SaveCodec::Value<bool> {
  static void Write(std::string& out, bool value) { out += value ? "true" : "false"; }
  static void Read(const nlohmann::json& json, bool& value, const JsonPath& path) {
    if (!json.is_boolean()) Fail("Expected boolean", path);
    value = json.get<bool>();
  }
};

template <>
struct SaveCodec::Value<float> {
  static void Write(std::string& out, float value) { WriteFloat(out, value); }
  static void Read(const nlohmann::json& json, float& value, const JsonPath& path) {
    value = ReadFloat(json, path);
  }
};

template <>
struct SaveCodec::Value<std::optional<std::string>> {
  static void Write(std::string& out, const std::optional<std::string>& value) {
    if (value) {
      WriteString(out, *value);
    } else {
      out += "null";
    }
  }
  static void Read(const nlohmann::json& json, std::optional<std::string>& value,
                   const JsonPath& path) {
    if (json.is_null()) {
      value.reset();
    } else if (json.is_string()) {
      value = json.get_ref<const std::string&>();
    } else {
      Fail("Expected string", path);
    }
  }
};

template <>
struct SaveCodec::Value<engine::DateTime> {
  static void Write(std::string& out, const engine::DateTime& value) {
    out += '"';
    out += value.ToIsoString();
    out += '"';
  }
  static void Read(const nlohmann::json& json, engine::DateTime& value, const JsonPath& path) {
    std::optional<engine::DateTime> parsed;
    if (json.is_string()) parsed = engine::DateTime::ParseIso(json.get_ref<const std::string&>());
    if (!parsed) Fail("Expected date", path);
    value = *parsed;
  }
};

// A record held by reference; null is an absent record.
template <class R>
struct SaveCodec::Value<std::shared_ptr<R>> {
  static void Write(std::string& out, const std::shared_ptr<R>& value) {
    if (value) {
      WriteRecord(out, *value);
    } else {
      out += "null";
    }
  }
  static void Read(const nlohmann::json& json, std::shared_ptr<R>& value, const JsonPath& path) {
    if (json.is_null()) {
      value = nullptr;
      return;
    }
    auto record = std::make_shared<R>();
    ReadRecord(json, *record, path);
    value = std::move(record);
  }
};

// A list of records; null is an absent list. A null entry holds nothing to keep, and every
// user of the lists expects records, so it is neither written nor read back.
template <class R>
struct SaveCodec::Value<SaveList<R>> {
  static void Write(std::string& out, const SaveList<R>& list) {
    if (!list) {
      out += "null";
      return;
    }
    out += '[';
    bool first = true;
    for (const auto& record : *list) {
      if (!record) continue;
      if (!first) out += ',';
      first = false;
      WriteRecord(out, *record);
    }
    out += ']';
  }
  static void Read(const nlohmann::json& json, SaveList<R>& list, const JsonPath& path) {
    if (json.is_null()) {
      list = nullptr;
      return;
    }
    if (!json.is_array()) Fail("Expected array", path);
    auto read = MakeSaveList<R>();
    read->reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
      const auto& element = json[i];
      if (element.is_null()) continue;
      auto record = std::make_shared<R>();
      ReadRecord(element, *record, path.Index(i));
      read->push_back(std::move(record));
    }
    list = std::move(read);
  }
};

}  // namespace game
