#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

// Names of the etc entries (spelled as the etc document spells them) and the
// parsing of their comma-separated values.
class StringHandler {
 public:
  static constexpr std::string_view Ggacha_shopping_bag = "ggacha_shopping_bag";
  static constexpr std::string_view Ad_reawrd = "ad_reawrd";
  static constexpr std::string_view Offline = "offline";
  static constexpr std::string_view Ad_boost = "ad_boost";
  static constexpr std::string_view Balloon = "balloon";
  static constexpr std::string_view GodOfSales = "god_of_sales";
  static constexpr std::string_view BusinessTrip = "business_trip";

  // What a reader uses when its etc value is missing or not a whole number.
  static constexpr std::int32_t BalloonPeriodFallback = 6;      // "balloon" column 1
  static constexpr std::int32_t BalloonSecondsFallback = 600;   // "balloon" column 2
  static constexpr std::int32_t AdBoostSecondsFallback = 300;   // "ad_boost" column 1
  static constexpr std::int32_t GodOfSalesWorkFallback = 300;   // "god_of_sales" column 1
  static constexpr std::int32_t GodOfSalesCoolFallback = 1800;  // "god_of_sales" column 2
  static constexpr std::int32_t BusinessTripGemsFallback = 12;  // "business_trip" column 1

  // Invariant-culture number parsing: surrounding white space and a leading
  // sign are allowed; anything else that is not part of the number fails.
  static bool TryParseInt(std::string_view text, std::int32_t& value);
  static bool TryParseFloat(std::string_view text, float& value);

  // int: a 32-bit integer; float: a single; string: the text itself. Throws
  // std::runtime_error on text that is not of the type, and "Unsupported type"
  // for any other T.
  template <typename T>
  static void ParseEtcString(std::string_view text, T& value) {
    if constexpr (std::is_same_v<T, std::int32_t>) {
      if (!TryParseInt(text, value)) throw std::runtime_error(BadText("a whole number", text));
    } else if constexpr (std::is_same_v<T, float>) {
      if (!TryParseFloat(text, value)) throw std::runtime_error(BadText("a number", text));
    } else if constexpr (std::is_same_v<T, std::string>) {
      value.assign(text);
    } else {
      throw std::runtime_error("Unsupported type");
    }
  }

 private:
  static std::string BadText(std::string_view what, std::string_view text);
};

}  // namespace game
