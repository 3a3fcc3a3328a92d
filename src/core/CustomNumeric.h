#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "core/Decimal.h"

namespace game {

// The game's money: a decimal mantissa times 1000 to the power of a letter suffix ("" is 0,
// "a" 1 … "z" 26, "aa" 27 …), so 1.5a is 1,500 and 3aa is 3 × 1000^27. Arithmetic results are
// normalised (mantissa below 1000, whole at index 0); the constructor and the parser keep what
// they are given, and the display text is also the saved form.
//
// A value type: holders that must see each other's in-place updates (the balance shared by
// the save tree and the HUD) share one object through std::shared_ptr and call UpdateValues.
class CustomNumeric {
 public:
  static constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz";

  // Zero with the empty suffix.
  CustomNumeric() = default;
  CustomNumeric(Decimal numericPart, std::string alphaPart);

  void UpdateValues(Decimal newNumericPart, std::string newAlphaPart);
  std::pair<Decimal, std::string> SeparateParts() const { return {numericPart_, alphaPart_}; }

  const Decimal& NumericPart() const { return numericPart_; }
  const std::string& AlphaPart() const { return alphaPart_; }
  int AlphaIndex() const { return alphaIndex_; }

  // Bijective base 26, most significant letter first; a character outside `alphabet` counts
  // as 0, and an index past the int range wraps.
  static int GetAlphaIndex(std::string_view text);
  // Throws std::runtime_error "Alpha index out of bounds" for a negative index.
  static std::string GetAlphaString(int index);

  // numericPart × 1000^alphaIndex.
  static Decimal ToTotalValue(const Decimal& numericPart, int alphaIndex);
  // The normalising step: divides by 1000 while at least 1000, moves a value in (0, 1) one
  // index down (never below index 0) and rounds a value at index 0 to a whole number.
  static CustomNumeric FromTotalValue(Decimal totalValue, int alphaIndex);

  // cn1 when it is the larger, else cn2 (cn2 on a tie).
  static const CustomNumeric& MAX(const CustomNumeric& cn1, const CustomNumeric& cn2);

  // Order by amount. Zero counts as zero at any index, and indexes up to 4 apart compare by
  // value, so unnormalised mantissas (a parsed "1500", a table value of 1000 or more) rank
  // correctly; further apart the index decides.
  static int Compare(const CustomNumeric& a, const CustomNumeric& b);

  // An operand 5 or more indexes smaller than the other is dropped.
  friend CustomNumeric operator+(const CustomNumeric& cn1, const CustomNumeric& cn2);
  // Throws std::runtime_error "cn2 bigger than cn1" when cn2 is the larger amount.
  friend CustomNumeric operator-(const CustomNumeric& cn1, const CustomNumeric& cn2);
  // The factor is taken to 7 significant digits first (1.1f counts as exactly 1.1).
  friend CustomNumeric operator*(const CustomNumeric& cn, float factor);
  // Throws DivideByZeroError for a zero divisor.
  friend CustomNumeric operator/(const CustomNumeric& cn, float divisor);
  // The ratio as a float: +infinity or 0 when the indexes are more than 4 apart.
  // Throws DivideByZeroError when cn2's mantissa is zero.
  friend float operator/(const CustomNumeric& cn1, const CustomNumeric& cn2);

  friend bool operator<(const CustomNumeric& a, const CustomNumeric& b) {
    return Compare(a, b) < 0;
  }
  friend bool operator>(const CustomNumeric& a, const CustomNumeric& b) {
    return Compare(a, b) > 0;
  }
  friend bool operator<=(const CustomNumeric& a, const CustomNumeric& b) {
    return Compare(a, b) <= 0;
  }
  friend bool operator>=(const CustomNumeric& a, const CustomNumeric& b) {
    return Compare(a, b) >= 0;
  }

  // Mantissa to 3 decimals, then to 2 (both midpoints away from zero), trailing zeros and a
  // bare "." dropped, suffix appended: 1.0045a shows as 1.01a.
  std::string ToString() const;

 private:
  Decimal numericPart_;
  std::string alphaPart_;
  int alphaIndex_ = 0;
};

}  // namespace game
