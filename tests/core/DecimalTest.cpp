/*
 * Checks Decimal, a signed 96-bit whole number with a decimal scale, against tables of exact
 * results for conversion, arithmetic, comparison, rounding and text. Most results are compared as
 * text, because equality ignores the scale while printing shows it: 1.0 equals 1.000 but reads
 * differently. Inputs go through D where a binary float would blur the digits. Overflow, division
 * by zero and malformed text each have their own exception type.
 */
#include "core/Decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using game::Decimal;
using game::MidpointRounding;

namespace {

Decimal D(const char* text) {
  return Decimal::Parse(text);
}

// All 96 bits set, 64 low and 32 high, positive and with scale 0: the largest value there is.
const Decimal kMax = Decimal::FromParts(~0ull, ~0u, false, 0);  // 79228162514264337593543950335

}  // namespace

// Known results of the platform's float and double casts: 7 and 15 significant digits,
// trailing zeros of the scale dropped.
TEST(Decimal, ConvertsBinaryFloatsAtTheirSignificantDigits) {
  struct Case {
    float value;
    const char* text;
  };
  // Seven digits are fewer than a float can carry exactly: 16777216 becomes 16777220. The scale
  // stops at 28 places, so 3e-28 survives as a single digit and 1e-30 becomes zero.
  const Case floats[] = {{0.1f, "0.1"},
                         {1.1f, "1.1"},
                         {0.5f, "0.5"},
                         {1.0f, "1"},
                         {100.0f, "100"},
                         {1.0f / 3.0f, "0.3333333"},
                         {123456.789f, "123456.8"},
                         {16777216.0f, "16777220"},
                         {1e10f, "10000000000"},
                         {-2.75f, "-2.75"},
                         {0.0f, "0"},
                         {1e-30f, "0"},
                         {3e-28f, "0.0000000000000000000000000003"}};
  for (const Case& c : floats) EXPECT_EQ(Decimal::FromFloat(c.value).ToString(), c.text) << c.text;

  struct DoubleCase {
    double value;
    const char* text;
  };
  // Fifteen digits hide the binary error: 2.0 / 3.0 ends in a rounded 7, and 0.1 comes out as
  // plain 0.1.
  const DoubleCase doubles[] = {{1.0 / 3.0, "0.333333333333333"},
                                {2.0 / 3.0, "0.666666666666667"},
                                {0.1, "0.1"},
                                {3.141592653589793, "3.14159265358979"},
                                {123456789.123456789, "123456789.123457"},
                                {1e20, "100000000000000000000"},
                                {1e12, "1000000000000"},
                                {0.001, "0.001"},
                                {1e-12, "0.000000000001"}};
  for (const DoubleCase& c : doubles) {
    EXPECT_EQ(Decimal::FromDouble(c.value).ToString(), c.text) << c.text;
  }

  // The limit is about 7.9e28, far below the float range. NaN and infinity have no decimal form
  // and raise the same error.
  EXPECT_THROW(Decimal::FromFloat(3e38f), game::DecimalOverflowError);
  EXPECT_THROW(Decimal::FromFloat(std::numeric_limits<float>::quiet_NaN()),
               game::DecimalOverflowError);
  EXPECT_THROW(Decimal::FromDouble(std::numeric_limits<double>::infinity()),
               game::DecimalOverflowError);
  EXPECT_EQ(Decimal::FromDouble(0.1).ToDouble(), 0.1);
  EXPECT_EQ(D("0.3333333").ToFloat(), 0.3333333f);
  EXPECT_EQ(Decimal(-42).ToString(), "-42");
  EXPECT_EQ(Decimal(9223372036854775807LL).ToString(), "9223372036854775807");
  // Written as a subtraction because 9223372036854775808 does not fit a long long. The value's
  // magnitude does not fit either, so the conversion cannot rely on negating it in that type.
  EXPECT_EQ(Decimal(static_cast<long long>(-9223372036854775807LL - 1)).ToString(),
            "-9223372036854775808");
}

TEST(Decimal, ArithmeticKeepsScaleAndRoundsHalfEvenTo96Bits) {
  struct Case {
    Decimal result;
    const char* text;
  };
  // A product adds the scales (0.5 * 2 is 1.0), a sum takes the larger one (1.50 + 1 is 2.50).
  // When the digits no longer fit 96 bits, decimals are given up: 10 plus the smallest step would
  // need 30 digits, so it keeps 27 places and the step is lost. Ties go to the even digit: half of
  // the smallest step becomes 0, one and a half become 2.
  const Case cases[] = {
      {Decimal(1) / Decimal(3), "0.3333333333333333333333333333"},
      {Decimal(2) / Decimal(3), "0.6666666666666666666666666667"},
      {Decimal(10) / Decimal(3), "3.3333333333333333333333333333"},
      {Decimal(100) / Decimal(3), "33.333333333333333333333333333"},
      {Decimal(1) / Decimal(4), "0.25"},
      {D("1.000") / Decimal(4), "0.250"},
      {Decimal(1) / D("0.5"), "2"},
      {Decimal(1500) / Decimal(1000), "1.5"},
      {D("2001.5") / Decimal(1000), "2.0015"},
      {D("-7") / Decimal(2), "-3.5"},
      {D("1.5") * D("1.5"), "2.25"},
      {D("0.5") * Decimal(2), "1.0"},
      {D("0.0000000000000000000000000001") * D("0.5"), "0.0000000000000000000000000000"},
      {D("0.0000000000000000000000000003") * D("0.5"), "0.0000000000000000000000000002"},
      {D("1.50") + D("1"), "2.50"},
      {D("1") - D("1.00"), "0.00"},
      {Decimal(1) + D("0.0000000000000000000000000001"), "1.0000000000000000000000000001"},
      {Decimal(10) + D("0.0000000000000000000000000001"), "10.000000000000000000000000000"},
      {kMax + D("0.4"), "79228162514264337593543950335"},
      {kMax - Decimal(1), "79228162514264337593543950334"},
      {kMax / Decimal(10), "7922816251426433759354395033.5"},
      {D("3") - D("5.5"), "-2.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result.ToString(), c.text) << c.text;

  // The maximum ends in an odd 5, so the tie at .5 rounds up to the even neighbour, which no
  // longer fits; adding 0.4 above rounds down and does fit.
  EXPECT_THROW(kMax + D("0.5"), game::DecimalOverflowError);
  EXPECT_THROW(kMax * Decimal(2), game::DecimalOverflowError);
  EXPECT_THROW(kMax / D("0.1"), game::DecimalOverflowError);
  EXPECT_THROW(Decimal(1) / Decimal(0), game::DivideByZeroError);
  // A zero divisor is refused whatever its scale, even when the dividend is zero as well.
  EXPECT_THROW(Decimal(0) / D("0.00"), game::DivideByZeroError);
}

TEST(Decimal, ComparesByValueAcrossScales) {
  EXPECT_EQ(D("1.0"), D("1.000"));
  EXPECT_EQ(D("-0"), Decimal(0));
  EXPECT_LT(D("0.9999999999999999999999999999"), Decimal(1));
  EXPECT_LT(D("-2"), D("-1.5"));
  EXPECT_GT(kMax, D("7922816251426433759354395033.5"));
  // Each operand is taken times ten to the power that follows it: 1.5 * 1000 equals 1500.
  EXPECT_EQ(Decimal::CompareScaled(D("1.5"), 3, Decimal(1500), 0), 0);
  // The left side is far beyond 96 bits here, so the comparison must not form it as a Decimal; it
  // still gives an answer instead of an overflow.
  EXPECT_EQ(Decimal::CompareScaled(kMax, 12, kMax, 0), 1);
  EXPECT_EQ(Decimal::CompareScaled(Decimal(1), 0, D("0.0000000000001"), 12), 1);
}

TEST(Decimal, RoundingModes) {
  struct Case {
    Decimal result;
    const char* text;
  };
  // Ties go to even unless told otherwise: 2.5 gives 2 and 3.5 gives 4. Anything above the tie
  // rounds up in both modes, as 1.23450001 does. Rounding does not pad: 1.20 at three places stays
  // 1.20. Floor goes down and Truncate towards zero, which differs for negatives: -1.5 floors to
  // -2, -1.7 truncates to -1.
  const Case cases[] = {
      {Decimal::Round(D("2.5")), "2"},
      {Decimal::Round(D("3.5")), "4"},
      {Decimal::Round(D("-2.5")), "-2"},
      {Decimal::Round(D("999.5")), "1000"},
      {Decimal::Round(D("2.5"), MidpointRounding::AwayFromZero), "3"},
      {Decimal::Round(D("-2.5"), MidpointRounding::AwayFromZero), "-3"},
      {Decimal::Round(D("1.2345"), 3, MidpointRounding::AwayFromZero), "1.235"},
      {Decimal::Round(D("1.2345"), 3, MidpointRounding::ToEven), "1.234"},
      {Decimal::Round(D("1.23450001"), 3, MidpointRounding::ToEven), "1.235"},
      {Decimal::Round(D("1.20"), 3, MidpointRounding::AwayFromZero), "1.20"},
      {Decimal::Round(D("999.9996"), 3, MidpointRounding::AwayFromZero), "1000.000"},
      {Decimal::Floor(D("-1.5")), "-2"},
      {Decimal::Floor(D("1.9")), "1"},
      {Decimal::Ceiling(D("1.1")), "2"},
      {Decimal::Ceiling(D("-1.5")), "-1"},
      {Decimal::Truncate(D("-1.7")), "-1"},
      {Decimal::Truncate(D("1.00")), "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result.ToString(), c.text) << c.text;
  // The scale ends at 28 places, so asking for 29 is an error and not a no-op.
  EXPECT_THROW(Decimal::Round(Decimal(1), 29), std::out_of_range);
}

TEST(Decimal, TextForms) {
  EXPECT_EQ(D("0.0000000000000000000000000001").ToString(), "0.0000000000000000000000000001");
  // Negating zero keeps its two decimals and prints no minus sign.
  EXPECT_EQ((-D("0.00")).ToString(), "0.00");
  struct Fixed {
    const char* value;
    const char* f2;
  };
  // ToFixed rounds half away from zero, unlike the default of Round, and pads to the requested
  // places. A negative value that rounds to zero loses its sign: -0.004 gives 0.00.
  const Fixed fixed[] = {{"1.005", "1.01"},      {"1", "1.00"},      {"12.3", "12.30"},
                         {"0.004", "0.00"},      {"-0.004", "0.00"}, {"-1.005", "-1.01"},
                         {"1000.000", "1000.00"}};
  for (const Fixed& f : fixed) EXPECT_EQ(D(f.value).ToFixed(2), f.f2) << f.value;
  EXPECT_EQ(D("2.5").ToFixed(0), "3");
}

TEST(Decimal, ParsesInvariantTextRoundingExtraDigits) {
  struct Case {
    const char* text;
    const char* value;
  };
  // Digits beyond 28 places round half to even, and all of them count: a trailing 0001 lifts an
  // exact half upwards. In the last row one decimal would need a whole number one above the
  // maximum, so that decimal goes too and .55 rounds up to the next integer.
  const Case cases[] = {
      {"1.500", "1.500"},
      {".5", "0.5"},
      {"5.", "5"},
      {"000123", "123"},
      {"-1.25", "-1.25"},
      {"79228162514264337593543950335", "79228162514264337593543950335"},
      {"1.23456789012345678901234567890", "1.2345678901234567890123456789"},
      {"0.00000000000000000000000000005", "0.0000000000000000000000000000"},
      {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
      {"0.000000000000000000000000000050001", "0.0000000000000000000000000001"},
      {"7922816251426433759354395033.55", "7922816251426433759354395034"},
  };
  for (const Case& c : cases) EXPECT_EQ(D(c.text).ToString(), c.value) << c.text;

  // The whole text must be a number; a leading space or a trailing letter is enough to refuse it.
  for (const char* bad : {"", ".", "-", "1.2.3", "abc", "1a", " 1"}) {
    EXPECT_THROW(D(bad), game::DecimalFormatError) << bad;
    EXPECT_FALSE(Decimal::TryParse(bad).has_value()) << bad;
  }
  EXPECT_THROW(D("79228162514264337593543950336"), game::DecimalOverflowError);
  // Same tie as adding 0.5 to the maximum: it rounds to even, upwards and out of range.
  EXPECT_THROW(D("79228162514264337593543950335.5"), game::DecimalOverflowError);
  // TryParse reports an overflow as an empty result too, not only malformed text.
  EXPECT_FALSE(Decimal::TryParse(std::string(200, '9')).has_value());
}
