/*
 * Does arithmetic on very large amounts held as a decimal number times 1000 to the power of an
 * index, where the index is written as a letter suffix. Binary operators bring both sides to the
 * lower index, calculate there, and let FromTotalValue move the result back to a number below 1000
 * with a matching suffix. When the indexes differ by more than four, the smaller amount is treated
 * as negligible. The suffix text and alphaIndex_ must agree, so both are set together.
 */
#include "core/CustomNumeric.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace game {

namespace {

// Index arithmetic wraps like the 32-bit integers saved suffixes were written with, instead
// of overflowing into undefined behaviour on absurd suffixes.
int WrapAdd(int index, int delta) {
  return static_cast<int>(static_cast<std::uint32_t>(index) + static_cast<std::uint32_t>(delta));
}

// The powers 0..4 that the arithmetic uses, identical to converting the double powers.
const Decimal kPowersOf1000[5] = {Decimal(1), Decimal(1000), Decimal(1000000),
                                  Decimal(1000000000LL), Decimal(1000000000000LL)};

Decimal PowerOf1000(long long exponent) {
  // Operands are aligned by at most four steps, so sums and differences use this exact table;
  // other exponents, including negative ones, go through double.
  if (exponent >= 0 && exponent <= 4) return kPowersOf1000[exponent];
  return Decimal::FromDouble(std::pow(1000.0, static_cast<double>(exponent)));
}

int Sign(const Decimal& d) {
  return d.IsZero() ? 0 : (d.IsNegative() ? -1 : 1);
}

long long IndexGap(const CustomNumeric& a, const CustomNumeric& b) {
  // Widened before subtracting, because two extreme int indexes could overflow an int difference.
  return static_cast<long long>(a.AlphaIndex()) - b.AlphaIndex();
}

}  // namespace

// The index is read from the member, since the parameter has been moved from; alphaPart_ must
// therefore be declared before alphaIndex_. The number is kept as given, without normalising.
CustomNumeric::CustomNumeric(Decimal numericPart, std::string alphaPart)
    : numericPart_(numericPart),
      alphaPart_(std::move(alphaPart)),
      alphaIndex_(GetAlphaIndex(alphaPart_)) {}

void CustomNumeric::UpdateValues(Decimal newNumericPart, std::string newAlphaPart) {
  numericPart_ = newNumericPart;
  alphaPart_ = std::move(newAlphaPart);
  alphaIndex_ = GetAlphaIndex(alphaPart_);
}

// Reads the suffix as base 26 with digits 1 to 26, so an empty text is 0, the first letter 1 and
// the last 26. The second letter followed by the first gives 2 * 26 + 1 = 53. A character outside
// the alphabet counts as 0 in its place.
int CustomNumeric::GetAlphaIndex(std::string_view text) {
  std::uint32_t index = 0;
  for (char c : text) {
    std::size_t pos = alphabet.find(c);
    index = index * 26 + (pos == std::string_view::npos ? 0 : static_cast<std::uint32_t>(pos + 1));
  }
  return static_cast<int>(index);
}

std::string CustomNumeric::GetAlphaString(int index) {
  if (index < 0) throw std::runtime_error("Alpha index out of bounds");
  std::string text;
  while (index > 0) {
    // There is no zero digit, hence the shift by one. For 53, 52 % 26 = 0 gives the first letter
    // and 52 / 26 leaves 2; then 1 % 26 gives the second letter in front of it, and 0 ends the
    // loop.
    int digit = (index - 1) % 26;
    text.insert(text.begin(), alphabet[static_cast<std::size_t>(digit)]);
    index = (index - 1) / 26;
  }
  return text;
}

Decimal CustomNumeric::ToTotalValue(const Decimal& numericPart, int alphaIndex) {
  return numericPart * PowerOf1000(alphaIndex);
}

// Moves the number into range while keeping the amount: 1500000 at index 0 becomes 1.5 at index 2,
// and 0.25 at index 2 becomes 250 at index 1. Zero and negative numbers keep their index.
CustomNumeric CustomNumeric::FromTotalValue(Decimal totalValue, int alphaIndex) {
  static const Decimal kThousand(1000);
  static const Decimal kOne(1);
  while (totalValue >= kThousand) {
    totalValue = totalValue / kThousand;
    alphaIndex = WrapAdd(alphaIndex, 1);
  }
  // Index 0 has nothing below it: a fraction there stays a fraction of the base unit (and is
  // rounded like every index-0 amount) instead of asking for a suffix at index -1.
  if (alphaIndex != 0 && Sign(totalValue) > 0 && totalValue < kOne) {
    totalValue = totalValue * kThousand;
    alphaIndex = WrapAdd(alphaIndex, -1);
  }
  if (alphaIndex == 0) totalValue = Decimal::Round(totalValue);
  return CustomNumeric(totalValue, GetAlphaString(alphaIndex));
}

// Returns a reference to one of the arguments, so the result must not outlive them; on a tie it is
// cn2.
const CustomNumeric& CustomNumeric::MAX(const CustomNumeric& cn1, const CustomNumeric& cn2) {
  return Compare(cn1, cn2) > 0 ? cn1 : cn2;
}

int CustomNumeric::Compare(const CustomNumeric& a, const CustomNumeric& b) {
  if (a.alphaIndex_ == b.alphaIndex_) return Decimal::Compare(a.numericPart_, b.numericPart_);
  int signA = Sign(a.numericPart_);
  int signB = Sign(b.numericPart_);
  // Differing signs settle the order whatever the indexes, and two zeros are equal even with
  // different suffixes.
  if (signA != signB || signA == 0) return signA < signB ? -1 : (signA > signB ? 1 : 0);
  long long gap = IndexGap(a, b);
  if (gap >= -4 && gap <= 4) {
    // One index step is three decimal digits, so indexes 5 and 3 are compared with scales 6 and 0.
    int low = std::min(a.alphaIndex_, b.alphaIndex_);
    return Decimal::CompareScaled(a.numericPart_, 3 * (a.alphaIndex_ - low), b.numericPart_,
                                  3 * (b.alphaIndex_ - low));
  }
  // The gap cannot be 0 here. Far apart, the index alone decides, reversed for negatives: -1 at
  // index 6 is less than -1 at index 0.
  int byIndex = gap > 0 ? 1 : -1;
  return signA > 0 ? byIndex : -byIndex;
}

CustomNumeric operator+(const CustomNumeric& cn1, const CustomNumeric& cn2) {
  long long gap = IndexGap(cn1, cn2);
  // Five steps apart is a factor of 10 to the 15th, so the larger operand is returned unchanged.
  if (gap > 4 || gap < -4) return CustomNumeric::MAX(cn1, cn2);
  if (gap == 0) {
    return CustomNumeric::FromTotalValue(cn1.numericPart_ + cn2.numericPart_, cn1.alphaIndex_);
  }
  int low = std::min(cn1.alphaIndex_, cn2.alphaIndex_);
  // For 1.5 at index 2 plus 500 at index 1, low is 1 and the sum 1500 + 500 = 2000, which becomes
  // 2 at index 2.
  Decimal sum = CustomNumeric::ToTotalValue(cn1.numericPart_, cn1.alphaIndex_ - low) +
                CustomNumeric::ToTotalValue(cn2.numericPart_, cn2.alphaIndex_ - low);
  return CustomNumeric::FromTotalValue(sum, low);
}

CustomNumeric operator-(const CustomNumeric& cn1, const CustomNumeric& cn2) {
  // Refuses a negative difference, and so ensures that MAX below yields cn1 or a value equal to
  // it.
  if (cn1 < cn2) throw std::runtime_error("cn2 bigger than cn1");
  long long gap = IndexGap(cn1, cn2);
  if (gap > 4 || gap < -4) return CustomNumeric::MAX(cn1, cn2);
  if (gap == 0) {
    Decimal r = cn1.numericPart_ - cn2.numericPart_;
    // FromTotalValue would leave a zero at cn1's index, with its suffix still attached.
    if (r.IsZero()) return CustomNumeric();
    return CustomNumeric::FromTotalValue(r, cn1.alphaIndex_);
  }
  int low = std::min(cn1.alphaIndex_, cn2.alphaIndex_);
  Decimal difference = CustomNumeric::ToTotalValue(cn1.numericPart_, cn1.alphaIndex_ - low) -
                       CustomNumeric::ToTotalValue(cn2.numericPart_, cn2.alphaIndex_ - low);
  return CustomNumeric::FromTotalValue(difference, low);
}

// The factor is made decimal first and the product normalised again: 600 at index 1 times 2 is
// 1200, which becomes 1.2 at index 2.
CustomNumeric operator*(const CustomNumeric& cn, float factor) {
  return CustomNumeric::FromTotalValue(Decimal::FromFloat(factor) * cn.numericPart_,
                                       cn.alphaIndex_);
}

CustomNumeric operator/(const CustomNumeric& cn, float divisor) {
  return CustomNumeric::FromTotalValue(cn.numericPart_ / Decimal::FromFloat(divisor),
                                       cn.alphaIndex_);
}

float operator/(const CustomNumeric& cn1, const CustomNumeric& cn2) {
  long long gap = IndexGap(cn1, cn2);
  // Too far apart to scale, so the ratio is reported as infinite or zero.
  if (gap > 4 || gap < -4) return cn1 > cn2 ? std::numeric_limits<float>::infinity() : 0.0f;
  Decimal ratio = cn1.numericPart_ / cn2.numericPart_;
  // For 3 at index 2 over 1.5 at index 1, the ratio 2 is scaled by one step to 2000.
  return (ratio * PowerOf1000(gap)).ToFloat();
}

std::string CustomNumeric::ToString() const {
  std::string text = Decimal::Round(numericPart_, 3, MidpointRounding::AwayFromZero).ToFixed(2);
  while (!text.empty() && text.back() == '0') text.pop_back();
  // Trimming zeros relies on the fixed decimals: 100 arrives as "100.00", loses its zeros down to
  // the point and then the point, and keeps its own zeros.
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text + alphaPart_;
}

}  // namespace game
