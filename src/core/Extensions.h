#pragma once

#include <string>
#include <string_view>

#include "core/CustomNumeric.h"
#include "engine/DateTime.h"
#include "engine/Random.h"
#include "engine/TimeSpan.h"

namespace game {

// Helpers shared by the whole game: display texts, the money parser, a date-range test and a
// weighted draw. Texts use the invariant culture.
class Extensions {
 public:
  Extensions() = delete;

  // Money text as saved and shown: the leading run of digits and "." is the mantissa, the
  // rest the suffix; nothing is normalised ("1500" stays 1500 at index 0).
  // Throws ArgumentError "Input string cannot be null or empty." or
  // "Invalid numeric part in input string : " + text.
  static CustomNumeric ToNumeric(std::string_view text);

  // Hours are whole total hours (25 for a day and an hour); minutes and seconds the 0..59
  // components. 3,725 s gives 1H2m05s, 1h2m05s, "1H 02M 05S" and 1H2M in the order below.
  static std::string ToTimeString(const engine::TimeSpan& time);
  static std::string ToTimeString(int seconds);
  static std::string ToTimeString(const engine::TimeSpan& time, bool secondView);
  // The character is not read; the overload exists for the compact countdown form.
  static std::string ToTimeString(const engine::TimeSpan& time, char unused);

  // "x3" for 3.
  static std::string ValueString(int qty);
  // "+15%", "0%", "-5%", "+1,500%".
  static std::string RateString(int num);
  // The fullwidth won sign and the amount with thousands separators: "￦1,200".
  static std::string PriceString(int price);

  // Both texts as "yyyy-MM-dd HH:mm:ss" in UTC; true when start <= now <= end. Throws
  // ArgumentError for a text that does not match the pattern.
  static bool IsCurrentDateInRange(std::string_view start, std::string_view end,
                                   const engine::DateTime& nowUtc);

  // A comma-separated list of integer weights; draws r in [0, sum) and returns the first
  // index whose running sum exceeds r, so each index wins in proportion to its weight and a
  // zero weight never wins (0 when nothing qualifies, e.g. all weights zero). Throws
  // ArgumentError for a list that is not integers or whose sum does not fit an int.
  static int PickRateIndex(std::string_view pre, engine::Random& random);
};

}  // namespace game
