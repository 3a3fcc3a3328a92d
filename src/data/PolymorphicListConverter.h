#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>

#include "data/JsonPath.h"
#include "data/JsonSerializationError.h"
#include "data/SaveCodec.h"
#include "data/SaveList.h"

namespace game {

// One concrete record of a polymorphic saved list and the key whose presence marks it.
template <class T>
struct SaveKind {
  using type = T;
  std::string_view key;
};

// A saved list of records behind one base class. The text carries no type names: on
// reading, each element becomes the first kind whose key it has (whatever that key's
// value), and is then read with that record's own fields. Derived supplies `name` (the
// base's name, for messages) and `kinds` (a tuple of SaveKind, in test order), and may
// supply `Unreadable(element)`: a fresh record standing for an element that does not read,
// or null to fail the read.
template <class Base, class Derived>
class PolymorphicListConverter {
 public:
  static void Write(std::string& out, const SaveList<Base>& list) {
    if (!list) {
      out += "null";
      return;
    }
    out += '[';
    bool first = true;
    for (const auto& element : *list) {
      if (!element) continue;  // nothing to keep, and null cannot be typed on reading
      if (!first) out += ',';
      first = false;
      WriteElement(out, *element);
    }
    out += ']';
  }

  static void Read(const nlohmann::json& json, SaveList<Base>& list, const JsonPath& path) {
    if (json.is_null()) {
      list = nullptr;
      return;
    }
    if (!json.is_array()) {
      throw JsonSerializationError("Expected array at path: " + path.ToString());
    }
    auto read = MakeSaveList<Base>();
    read->reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
      if constexpr (requires { Derived::Unreadable(json[i]); }) {
        // A kind the derived list can do without is replaced rather than costing the save.
        try {
          read->push_back(ReadElement(json[i], path.Index(i)));
        } catch (const std::exception&) {
          std::shared_ptr<Base> replacement = Derived::Unreadable(json[i]);
          if (!replacement) throw;
          read->push_back(std::move(replacement));
        }
      } else {
        read->push_back(ReadElement(json[i], path.Index(i)));
      }
    }
    list = std::move(read);
  }

 private:
  static void WriteElement(std::string& out, const Base& element) {
    bool written = std::apply(
        [&](const auto&... kind) {
          auto one = [&](const auto& k) {
            using T = typename std::decay_t<decltype(k)>::type;
            const auto* concrete = dynamic_cast<const T*>(&element);
            if (concrete == nullptr) return false;
            SaveCodec::WriteRecord(out, *concrete);
            return true;
          };
          return (one(kind) || ...);
        },
        Derived::kinds);
    if (!written) throw std::logic_error("Unsupported type");
  }

  static std::shared_ptr<Base> ReadElement(const nlohmann::json& element, const JsonPath& path) {
    std::shared_ptr<Base> made;
    if (element.is_object()) {
      std::apply(
          [&](const auto&... kind) {
            auto one = [&](const auto& k) {
              using T = typename std::decay_t<decltype(k)>::type;
              if (!element.contains(k.key)) return false;
              auto record = std::make_shared<T>();
              SaveCodec::ReadRecord(element, *record, path);
              made = std::move(record);
              return true;
            };
            (one(kind) || ...);
          },
          Derived::kinds);
    }
    if (!made) {
      throw JsonSerializationError(std::string("Cannot determine the concrete type of ") +
                                   std::string(Derived::name) + ".");
    }
    return made;
  }
};

}  // namespace game
