/*
 * Pins down CustomNumeric, an amount made of a decimal mantissa and a letter suffix whose index
 * counts powers of a thousand, so 1.5a is 1500. Most values come from N, which parses text without
 * normalising it: 1500 stays 1500 at index 0, while arithmetic results move to a fitting index.
 * The tables therefore check text and index separately, and the ordering tests mix both forms.
 */
#include "core/CustomNumeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/ArgumentError.h"
#include "core/Extensions.h"

using game::CustomNumeric;
using game::Decimal;

namespace {

CustomNumeric N(const char* text) {
  return game::Extensions::ToNumeric(text);
}

// Hands back the message so tests can compare its exact wording; a call that does not throw yields
// a text that matches none of the expected messages.
template <typename F>
std::string ErrorText(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

TEST(CustomNumeric, DisplayText) {
  struct Case {
    const char* mantissa;
    const char* suffix;
    const char* text;
  };
  // Display rounds twice, half away from zero: 1.2345 becomes 1.235 and then 1.24, where a single
  // rounding to two places would give 1.23. A mantissa rounded up to 1000 keeps its suffix, and so
  // does zero.
  const Case cases[] = {{"1.5", "a", "1.5a"},      {"12.30", "", "12.3"},
                        {"100", "", "100"},        {"0", "", "0"},
                        {"1.2345", "a", "1.24a"},  {"1.0045", "a", "1.01a"},
                        {"999.996", "a", "1000a"}, {"0", "b", "0b"},
                        {"2.0015", "b", "2b"}};
  for (const Case& c : cases) {
    EXPECT_EQ(CustomNumeric(Decimal::Parse(c.mantissa), c.suffix).ToString(), c.text) << c.text;
  }
}

TEST(CustomNumeric, NormalisingStep) {
  struct Case {
    const char* total;
    int index;
    const char* mantissa;
    int resultIndex;
  };
  // Stepping up repeats: 1000000 at index 1 becomes 1 at index 3. Stepping down happens once:
  // 0.0005 at index 2 becomes 0.5000 at index 1 and stays below one. At index 0 the mantissa is
  // rounded to a whole number, half to even, after the index is chosen, so 999.5 ends as 1000 at
  // index 0 and not as 1a.
  const Case cases[] = {
      {"1500", 0, "1.5", 1},
      {"2001.5", 1, "2.0015", 2},
      {"999.5", 0, "1000", 0},
      {"2.5", 0, "2", 0},
      {"3.5", 0, "4", 0},
      {"0", 3, "0", 3},
      {"0.5", 1, "500", 0},
      {"0.0005", 2, "0.5000", 1},
      {"1000000", 1, "1", 3},
      // Index 0 has no index below it: the fraction stays there, rounded like any index-0 amount.
      {"0.5", 0, "0", 0},
      {"0.7", 0, "1", 0},
  };
  for (const Case& c : cases) {
    CustomNumeric r = CustomNumeric::FromTotalValue(Decimal::Parse(c.total), c.index);
    EXPECT_EQ(r.NumericPart().ToString(), c.mantissa) << c.total;
    EXPECT_EQ(r.AlphaIndex(), c.resultIndex) << c.total;
    EXPECT_EQ(r.AlphaPart(), CustomNumeric::GetAlphaString(c.resultIndex)) << c.total;
  }
}

TEST(CustomNumeric, Arithmetic) {
  struct Case {
    CustomNumeric result;
    const char* text;
    int index;
  };
  // Text can hide a small term: 1b - 1 is 999.999a, which displays as 1000a at index 1. At index 0
  // halves round to even, so 1 * 0.5 gives 0. Multiplying by zero keeps the index (0b), while
  // subtracting equal amounts returns to index 0.
  const Case cases[] = {
      {N("5f") + N("1"), "5f", 6},     {N("1") + N("5f"), "5f", 6}, {N("999a") + N("1a"), "1b", 2},
      {N("1a") + N("500"), "1.5a", 1}, {N("1b") + N("1"), "1b", 2}, {N("1a") - N("1a"), "0", 0},
      {N("1a") - N("1"), "999", 0},    {N("5f") - N("1"), "5f", 6}, {N("1b") - N("1"), "1000a", 1},
      {N("3b") * 0.0f, "0b", 2},       {N("1a") * 0.5f, "500", 0},  {N("1") * 0.5f, "0", 0},
      {N("100") * 1.1f, "110", 0},     {N("3a") / 2.0f, "1.5a", 1}, {N("1") / 2.0f, "0", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result.ToString(), c.text) << c.text;
    EXPECT_EQ(c.result.AlphaIndex(), c.index) << c.text;
  }
  // 1.1f converts to exactly 1.1, so the product has no binary noise to carry.
  EXPECT_EQ((N("1a") * 1.1f).NumericPart().ToString(), "1.1");

  EXPECT_EQ(ErrorText([] { N("2") - N("3"); }), "cn2 bigger than cn1");
  EXPECT_THROW(N("1a") / 0.0f, game::DivideByZeroError);
  // Dividing by another amount gives a plain float ratio, dividing by a float gives an amount; a
  // zero divisor throws in both.
  EXPECT_THROW(N("1a") / N("0"), game::DivideByZeroError);
}

TEST(CustomNumeric, Ratio) {
  // 1f is 1e18, which a float can hold, so infinity and zero here are a cut-off for indexes far
  // apart and not an overflow.
  EXPECT_EQ(N("1f") / N("1"), INFINITY);
  EXPECT_EQ(N("1") / N("1f"), 0.0f);
  EXPECT_EQ(N("3a") / N("1500"), 2.0f);
  EXPECT_EQ(N("1") / N("3"), 1.0f / 3.0f);
  EXPECT_EQ(N("1") / N("2a"), 0.0005f);
}

// Values that are normalised and non-zero order by index first, as always; zeros and
// unnormalised mantissas order by amount.
TEST(CustomNumeric, OrdersByAmount) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  const Case cases[] = {
      {"999", "1a", -1},   {"1a", "1b", -1},     {"999.9a", "1b", -1}, {"5f", "999e", 1},
      {"1g", "999a", 1},   {"1.5a", "1.5a", 0},  {"1500", "2a", -1},   {"1500", "1a", 1},
      {"1000", "1a", 0},   {"0b", "999", -1},    {"0b", "0", 0},       {"0c", "1", -1},
      {"0.5a", "999", -1}, {"2000000", "1b", 1},
  };
  for (const Case& c : cases) {
    // Swapping the operands must flip the sign, so each row checks both directions.
    EXPECT_EQ(CustomNumeric::Compare(N(c.a), N(c.b)), c.order) << c.a << " vs " << c.b;
    EXPECT_EQ(CustomNumeric::Compare(N(c.b), N(c.a)), -c.order) << c.b << " vs " << c.a;
    EXPECT_EQ(N(c.a) < N(c.b), c.order < 0);
    EXPECT_EQ(N(c.a) >= N(c.b), c.order >= 0);
  }
  // Zero at a high index used to rank above small amounts, so subtracting from it went negative.
  EXPECT_EQ(ErrorText([] { (N("3b") * 0.0f) - N("5"); }), "cn2 bigger than cn1");
  EXPECT_EQ((N("1500") - N("1a")).ToString(), "500");

  CustomNumeric a = N("2a"), b = N("2000");
  // 2a and 2000 are equal, and on a tie the second argument is returned. The result is a
  // reference, not a copy.
  EXPECT_EQ(&CustomNumeric::MAX(a, b), &b);
  // The product is a temporary that lives until the end of this statement, so the text has to be
  // taken here and the reference not kept.
  EXPECT_EQ(CustomNumeric::MAX(N("3a") * 1.0f, b).ToString(), "3a");
}

TEST(CustomNumeric, SuffixMappingRoundTrips) {
  // Three letters end at 26 + 676 + 17576 = 18278, so the range covers every suffix up to zzz and
  // the first one with four letters.
  for (int i = 0; i <= 18279; ++i) {
    std::string suffix = CustomNumeric::GetAlphaString(i);
    ASSERT_EQ(CustomNumeric::GetAlphaIndex(suffix), i) << suffix;
    ASSERT_EQ(N(("1" + suffix).c_str()).AlphaIndex(), i) << suffix;
  }
  EXPECT_EQ(CustomNumeric::GetAlphaString(18279), "aaaa");
  struct Case {
    const char* suffix;
    int index;
  };
  // Letters count from 1 in base 26, with no zero digit: ba is 2 * 26 + 1 = 53. Any other
  // character counts as 0, so a! is 1 * 26 + 0 = 26.
  for (Case c : {Case{"", 0},
                 {"a", 1},
                 {"z", 26},
                 {"aa", 27},
                 {"ab", 28},
                 {"az", 52},
                 {"ba", 53},
                 {"zz", 702},
                 {"aaa", 703},
                 {"A", 0},
                 {"a!", 26}}) {
    EXPECT_EQ(CustomNumeric::GetAlphaIndex(c.suffix), c.index) << c.suffix;
  }
  EXPECT_EQ(ErrorText([] { CustomNumeric::GetAlphaString(-1); }), "Alpha index out of bounds");
}

TEST(CustomNumeric, ParsesSavedText) {
  struct Case {
    const char* text;
    const char* mantissa;
    const char* suffix;
    int index;
  };
  // The number ends at the first letter and everything after it is the suffix, points included:
  // 7a.5 has suffix a.5, with index 1 * 676 + 0 + 0.
  const Case cases[] = {{"1.5a", "1.5", "a", 1},      {"12", "12", "", 0},
                        {"3.25ab", "3.25", "ab", 28}, {"1500", "1500", "", 0},
                        {".5b", "0.5", "b", 2},       {"7a.5", "7", "a.5", 676}};
  for (const Case& c : cases) {
    CustomNumeric n = N(c.text);
    EXPECT_EQ(n.NumericPart().ToString(), c.mantissa) << c.text;
    EXPECT_EQ(n.AlphaPart(), c.suffix) << c.text;
    EXPECT_EQ(n.AlphaIndex(), c.index) << c.text;
    EXPECT_EQ(N(n.ToString().c_str()).ToString(), n.ToString()) << c.text;
  }
  EXPECT_EQ(ErrorText([] { N(""); }), "Input string cannot be null or empty.");
  // The last text has forty digits, more than a Decimal holds; that overflow is reported as an
  // invalid number too.
  for (std::string bad : {std::string("abc"), std::string("1.2.3a"), std::string(".a"),
                          std::string(".."), std::string(40, '9') + "a"}) {
    EXPECT_EQ(ErrorText([&] { game::Extensions::ToNumeric(bad); }),
              "Invalid numeric part in input string : " + bad);
  }
  EXPECT_THROW(N("x"), game::ArgumentError);
}

TEST(CustomNumeric, SharedHoldersSeeUpdatesInPlace) {
  auto money = std::make_shared<CustomNumeric>(Decimal(5), "a");
  std::shared_ptr<CustomNumeric> hud = money;
  auto [mantissa, suffix] = (N("7b") + N("1b")).SeparateParts();
  // Changes the shared object itself. Pointing money at a new object would leave hud with the old
  // 5a.
  money->UpdateValues(mantissa, suffix);
  EXPECT_EQ(hud->ToString(), "8b");
  EXPECT_EQ(hud->AlphaIndex(), 2);
}
