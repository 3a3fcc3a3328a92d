#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

// Raised when a result does not fit the 96-bit coefficient at scale 0.
class DecimalOverflowError : public std::runtime_error {
 public:
  DecimalOverflowError()
      : std::runtime_error("Value was either too large or too small for a Decimal.") {}
};

// Raised by division (and the money operations built on it) when the divisor is zero.
class DivideByZeroError : public std::runtime_error {
 public:
  DivideByZeroError() : std::runtime_error("Attempted to divide by zero.") {}
};

// Raised by Decimal::Parse for text that is not a number.
class DecimalFormatError : public std::runtime_error {
 public:
  DecimalFormatError() : std::runtime_error("Input string was not in a correct format.") {}
};

enum class MidpointRounding { ToEven, AwayFromZero };

// A base-10 floating value with the arithmetic of the .NET decimal: a 96-bit unsigned
// coefficient, a sign and a scale of 0..28 (value = coefficient / 10^scale). Saved money
// texts and every rounding step of the money type depend on matching it digit for digit,
// including the scale it keeps (1.50 stays 1.50) and its lossy conversions from binary floats.
class Decimal {
 public:
  static constexpr int kMaxScale = 28;

  constexpr Decimal() = default;
  Decimal(int value)
      : Decimal(static_cast<long long>(value)) {}  // NOLINT: implicit like the language
  Decimal(long value) : Decimal(static_cast<long long>(value)) {}  // NOLINT
  Decimal(long long value);                                        // NOLINT
  // Binary floats convert lossily; say which rounding is wanted with FromFloat/FromDouble.
  Decimal(float) = delete;
  Decimal(double) = delete;

  // coefficient = hi * 2^64 + lo, with hi below 2^32.
  static Decimal FromParts(std::uint64_t lo, std::uint32_t hi, bool negative, int scale);
  // The value rounded to 7 significant digits, as a float-to-decimal cast does.
  static Decimal FromFloat(float value);
  // The value rounded to 15 significant digits, as a double-to-decimal cast does.
  static Decimal FromDouble(double value);

  // Invariant text: optional sign, digits with at most one ".", at least one digit.
  // Extra digits round half to even; an integer part too large for 96 bits overflows.
  static Decimal Parse(std::string_view text);
  static std::optional<Decimal> TryParse(std::string_view text);

  double ToDouble() const;
  float ToFloat() const;

  int Scale() const { return scale_; }
  bool IsNegative() const { return negative_; }
  bool IsZero() const { return lo_ == 0 && hi_ == 0; }
  std::uint64_t Low64() const { return lo_; }
  std::uint32_t High32() const { return hi_; }

  Decimal operator-() const;
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  friend Decimal operator/(const Decimal& a, const Decimal& b);
  Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
  Decimal& operator-=(const Decimal& b) { return *this = *this - b; }
  Decimal& operator*=(const Decimal& b) { return *this = *this * b; }
  Decimal& operator/=(const Decimal& b) { return *this = *this / b; }

  // Equality and order by value: 1.0 == 1.00 and -0 == 0.
  friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    return Compare(a, b) <=> 0;
  }
  static int Compare(const Decimal& a, const Decimal& b);
  // Exact order of a * 10^powA against b * 10^powB, for powers 0..12 (no overflow possible).
  static int CompareScaled(const Decimal& a, int powA, const Decimal& b, int powB);

  // Rounds to the given number of decimals (0..28); a value with fewer decimals is returned
  // as it is, otherwise the result has exactly that scale.
  static Decimal Round(const Decimal& d, int decimals = 0,
                       MidpointRounding mode = MidpointRounding::ToEven);
  static Decimal Round(const Decimal& d, MidpointRounding mode) { return Round(d, 0, mode); }
  static Decimal Floor(const Decimal& d);
  static Decimal Ceiling(const Decimal& d);
  static Decimal Truncate(const Decimal& d);

  // The general form: every digit of the scale, "." separator, "-" for negatives, no exponent.
  std::string ToString() const;
  // The fixed-point form with exactly `decimals` decimals, midpoints away from zero.
  std::string ToFixed(int decimals) const;

 private:
  std::uint64_t lo_ = 0;
  std::uint32_t hi_ = 0;
  std::uint8_t scale_ = 0;
  bool negative_ = false;

  friend struct DecimalAccess;
};

}  // namespace game
