/*
 * Checks the time, quantity, price and date helpers of Extensions and its weighted draw against
 * exact results. The helpers take what they need as arguments: the date test passes in its own
 * now, and the draw gets a scripted or seeded generator, so neither the clock nor chance decides a
 * result.
 */
#include "core/Extensions.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/ArgumentError.h"

using engine::TimeSpan;
using game::Extensions;

namespace {

TimeSpan Seconds(int s) {
  // Widened before the multiplication, because ticks for more than a few minutes exceed 32 bits.
  return TimeSpan(static_cast<int64_t>(s) * TimeSpan::TicksPerSecond);
}

}  // namespace

TEST(Extensions, TimeTexts) {
  struct Case {
    int seconds;
    const char* span;
    const char* whole;
    const char* secondView;
    const char* compact;
  };
  // Hours do not roll over into days: 90000 seconds read 25H. The compact form drops the seconds
  // once there are hours, so 3725 gives 1H2M but 125 gives 2M05S. In the second view a missing
  // hour leaves its separating space in front.
  const Case cases[] = {
      {3725, "1H2m05s", "1h2m05s", "1H 02M 05S", "1H2M"},
      {125, "2m05s", "2m05s", " 02M 05S", "2M05S"},
      {45, "45s", "45s", " 45S", "45S"},
      {3600, "1H0m00s", "1h0m00s", "1H 00M 00S", "1H0M"},
      {0, "00s", "00s", " 00S", "00S"},
      {59, "59s", "59s", " 59S", "59S"},
      {660, "11m00s", "11m00s", " 11M 00S", "11M00S"},
      {90000, "25H0m00s", "25h0m00s", "25H 00M 00S", "25H0M"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Extensions::ToTimeString(Seconds(c.seconds)), c.span) << c.seconds;
    EXPECT_EQ(Extensions::ToTimeString(c.seconds), c.whole) << c.seconds;
    EXPECT_EQ(Extensions::ToTimeString(Seconds(c.seconds), true), c.secondView) << c.seconds;
    // The type of the second argument picks the overload: a bool shows or hides seconds, a char
    // gives the compact form.
    EXPECT_EQ(Extensions::ToTimeString(Seconds(c.seconds), 'x'), c.compact) << c.seconds;
  }
  // With seconds hidden, a time below one minute has nothing left to show.
  EXPECT_EQ(Extensions::ToTimeString(Seconds(45), false), "");
  EXPECT_EQ(Extensions::ToTimeString(Seconds(3725), false), "1H 02M");
  // A countdown a few milliseconds short of the hour still shows minutes, not hours.
  EXPECT_EQ(Extensions::ToTimeString(TimeSpan(3600 * TimeSpan::TicksPerSecond - 1)), "59m59s");
}

TEST(Extensions, QuantityRateAndPriceTexts) {
  EXPECT_EQ(Extensions::ValueString(3), "x3");
  // A value that itself reads "{0}" is put in once, not again and again.
  EXPECT_EQ(Extensions::WithValue("Tip chance {0}%", "5"), "Tip chance 5%");
  EXPECT_EQ(Extensions::WithValue("{0} and {0}", "{0}"), "{0} and {0}");
  EXPECT_EQ(Extensions::WithValue("no mark", "5"), "no mark");
  struct Rate {
    int num;
    const char* text;
  };
  // A plus marks positive values only, and zero has no sign. The last row is the smallest int,
  // whose magnitude does not fit an int, so its digits cannot come from simply negating it.
  for (Rate r : {Rate{15, "+15%"},
                 {0, "0%"},
                 {-5, "-5%"},
                 {1500, "+1,500%"},
                 {-1234, "-1,234%"},
                 {999, "+999%"},
                 {1000000, "+1,000,000%"},
                 {-2147483647 - 1, "-2,147,483,648%"}}) {
    EXPECT_EQ(Extensions::RateString(r.num), r.text) << r.num;
  }
  // The literal is split so that the digit after the last escape is not read as part of that
  // escape.
  EXPECT_EQ(Extensions::PriceString(1200),
            "\xEF\xBF\xA6"
            "1,200");
  EXPECT_EQ(Extensions::PriceString(33000),
            "\xEF\xBF\xA6"
            "33,000");
  EXPECT_EQ(Extensions::PriceString(0),
            "\xEF\xBF\xA6"
            "0");
}

TEST(Extensions, DateRangeIncludesBothEnds) {
  engine::DateTime now(2024, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc);
  EXPECT_TRUE(Extensions::IsCurrentDateInRange("2024-03-01 12:00:00", "2024-03-02 00:00:00", now));
  EXPECT_TRUE(Extensions::IsCurrentDateInRange("2024-01-01 00:00:00", "2024-03-01 12:00:00", now));
  // One second outside either end is enough to be out of range.
  EXPECT_FALSE(Extensions::IsCurrentDateInRange("2024-03-01 12:00:01", "2024-04-01 00:00:00", now));
  EXPECT_FALSE(Extensions::IsCurrentDateInRange("2024-01-01 00:00:00", "2024-03-01 11:59:59", now));
  for (const char* bad : {"2024-03-01", "2024-03-01T12:00:00", "01/03/2024 12:00:00", ""}) {
    EXPECT_THROW(Extensions::IsCurrentDateInRange(bad, "2024-04-01 00:00:00", now),
                 game::ArgumentError)
        << bad;
  }
}

// Each index wins one draw per unit of its weight; a zero weight never wins.
TEST(Extensions, PickRateIndexDrawsInProportionToWeights) {
  struct Case {
    const char* weights;
    double draw;  // scripted value in [0, 1]: r = floor(draw * sum)
    int index;
  };
  // The draw is scaled to the sum and matched against running totals: for 70,30 a draw of 0.695
  // gives 69, below 70, so index 0; 0.705 gives 70 and index 1. If the weights sum to zero the
  // result is index 0.
  const Case cases[] = {
      {"1,1", 0.0, 0},     {"1,1", 0.5, 1},     {"70,30", 0.695, 0}, {"70,30", 0.705, 1},
      {"70,30", 0.999, 1}, {"0,5", 0.0, 1},     {"5,0,5", 0.55, 2},  {"3", 0.9, 0},
      {"0,0", 0.0, 0},     {" 2, 2 ", 0.75, 1},
  };
  for (const Case& c : cases) {
    engine::Random random(1);
    random.Script({c.draw});
    EXPECT_EQ(Extensions::PickRateIndex(c.weights, random), c.index) << c.weights << " " << c.draw;
  }
  engine::Random random(7);
  std::vector<int> wins(3);
  for (int i = 0; i < 3000; ++i) ++wins[Extensions::PickRateIndex("1,0,2", random)];
  EXPECT_EQ(wins[1], 0);
  // Two thirds of 3000 draws are expected. The spread of such a count is about 26, so 150 leaves
  // ample room.
  EXPECT_NEAR(wins[2], 2000, 150);

  // The last text has valid weights whose sum overflows an int; it is refused like malformed text.
  for (const char* bad : {"", "1,,2", "a,1", "1.5,2", "2147483647,1"}) {
    EXPECT_THROW(Extensions::PickRateIndex(bad, random), game::ArgumentError) << bad;
  }
}
