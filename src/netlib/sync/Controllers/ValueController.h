#pragma once

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "engine/TimeSpan.h"
#include "netlib/sync/Controllers/BaseController.h"
#include "netlib/sync/Datas/ValueData.h"
#include "netlib/sync/Datas/ValueDataType.h"
#include "netlib/sync/UtcClock.h"

namespace AppSync::Controllers {

// Text values by key, with typed access, one-time purchases ("shop_{id}") and the
// time-limited pass ("VipPass").
class ValueController : public BaseController<Datas::ValueData, std::string> {
 public:
  explicit ValueController(UtcClock clock);

  using BaseController::Exists;
  using BaseController::TryGetValue;

  // Adds to an integer value, creating it when missing; a value that is not an integer
  // stays as it is.
  void AddValue(Datas::ValueDataType type, int addValue);
  void AddValue(const std::string& key, int addValue);

  // Creates the entry when missing and stores the value's text form.
  template <class T>
  void SetValue(Datas::ValueDataType type, const T& value) {
    SetValue(Datas::KeyOf(type), value);
  }
  template <class T>
  void SetValue(const std::string& key, const T& value) {
    GetOrAdd(key)->value = ToText(value);
  }

  bool Exists(Datas::ValueDataType type) { return Exists(Datas::KeyOf(type)); }
  bool TryGetValue(Datas::ValueDataType type, std::shared_ptr<Datas::ValueData>& outData) {
    return TryGetValue(Datas::KeyOf(type), outData);
  }

  // True when the entry exists and its text reads as a T; otherwise the default.
  template <class T>
  bool TryGetValueNum(const std::string& key, T& outValue) {
    std::shared_ptr<Datas::ValueData> entry;
    if (!TryGetValue(key, entry) || !entry->value) {
      outValue = T{};
      return false;
    }
    return GenericTryParse(*entry->value, outValue);
  }

  // Integers: an optional sign and decimal digits, in range; floating point: the plain
  // decimal form; bool: "true" or "false" in any case. Anything else gives the default.
  template <class T>
  static bool GenericTryParse(std::string_view input, T& value) {
    value = T{};
    if constexpr (std::is_same_v<T, bool>) {
      if (EqualsIgnoreCase(input, "true")) {
        value = true;
        return true;
      }
      return EqualsIgnoreCase(input, "false");
    } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
      if (!input.empty() && input.front() == '+') {
        input.remove_prefix(1);
        if (!input.empty() && input.front() == '-') return false;
      }
      if (input.empty()) return false;
      T parsed{};
      auto [end, ec] = std::from_chars(input.data(), input.data() + input.size(), parsed);
      if (ec != std::errc() || end != input.data() + input.size()) return false;
      value = parsed;
      return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
      value = std::string(input);
      return true;
    } else {
      static_assert(sizeof(T) == 0, "no text conversion for this type");
    }
  }

  bool AddOneTimePurchase(int shopId);
  bool IsOneTimePurchased(int shopId);

  // Extends the pass by addMs minutes (the name is the protocol's; the unit is minutes).
  bool AddVipPass(int addMs);
  // Active up to and including its end instant.
  bool IsVipPassActived();
  bool TryGetVipPassRemainTime(engine::TimeSpan& timeSpan);

  // The date of the "None" entry in the general date-and-time form; "" when missing.
  std::string GetUpdateDate();

 private:
  std::shared_ptr<Datas::ValueData> GetOrAdd(const std::string& key);
  static bool EqualsIgnoreCase(std::string_view a, std::string_view b);

  template <class T>
  static std::string ToText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
      return value ? "True" : "False";
    } else if constexpr (std::is_integral_v<T>) {
      return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
      char buf[64];
      auto res = std::to_chars(buf, buf + sizeof buf, value);
      return std::string(buf, res.ptr);
    } else {
      static_assert(sizeof(T) == 0, "no text form for this type");
    }
  }

  UtcClock clock_;
};

}  // namespace AppSync::Controllers
