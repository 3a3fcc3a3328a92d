/*
 * Checks the time arithmetic, calendar and text handling of the engine's span and date types,
 * mostly through tables of inputs and expected results. Both types count in ticks of 100 ns, so
 * the expected values are exact integers rather than tolerances. Date equality ignores the kind,
 * which is why tests that care about it check the kind on its own. Tests that depend on the local
 * offset run in a fixture that pins it to +02:00 and puts the former zone back, because that
 * setting is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <cmath>
#include <ctime>
#include <stdexcept>

#include "engine/DateTime.h"
#include "engine/TimeSpan.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

namespace {

constexpr int64_t kTicksPerDay = TimeSpan::TicksPerDay;

// Pins the process-wide local offset so Local texts and conversions do not depend on where
// the tests run.
class DateTimeLocal : public ::testing::Test {
 protected:
  // The old zone is saved before the override, so a test body may change the zone again as often
  // as it likes.
  void SetUp() override {
    saved_ = DateTime::GetLocalZone();
    DateTime::SetLocalOffset(TimeSpan(2, 0, 0));
  }
  // gtest runs this even after a failed ASSERT in the body, so the pinned offset does not leak
  // into later tests.
  void TearDown() override { DateTime::SetLocalZone(saved_); }

 private:
  DateTime::LocalZone saved_;
};

}  // namespace

TEST(TimeSpan, ComponentsAndTotalsKeepTheSignOfTheWhole) {
  const TimeSpan span(1, 2, 3, 4, 5);
  // One day is 864000000000 ticks, 2 h add 72000000000, 3 min 1800000000, 4 s 40000000 and 5 ms
  // 50000.
  EXPECT_EQ(span.Ticks(), 937840050000);
  EXPECT_EQ(span.Days(), 1);
  EXPECT_EQ(span.Hours(), 2);
  EXPECT_EQ(span.Minutes(), 3);
  EXPECT_EQ(span.Seconds(), 4);
  EXPECT_EQ(span.Milliseconds(), 5);
  const TimeSpan negative = -span;
  // Each component of a negative span is negative or zero, so the parts still add up to the whole.
  EXPECT_EQ(negative.Days(), -1);
  EXPECT_EQ(negative.Hours(), -2);
  EXPECT_EQ(negative.Milliseconds(), -5);
  EXPECT_DOUBLE_EQ(TimeSpan(1, 30, 0).TotalHours(), 1.5);
  EXPECT_DOUBLE_EQ(TimeSpan(0, 0, 90).TotalMinutes(), 1.5);
  EXPECT_DOUBLE_EQ(TimeSpan(-36, 0, 0).TotalDays(), -1.5);
  EXPECT_DOUBLE_EQ(TimeSpan::FromTicks(15000).TotalMilliseconds(), 1.5);
  // Parts may exceed their usual range and carry over: -1500 ms becomes -1 s and -500 ms.
  EXPECT_EQ(TimeSpan(0, 0, 0, 0, -1500), TimeSpan::FromSeconds(-1.5));
  // INT32_MAX hours is about 7.7e19 ticks, more than an int64_t holds, so the constructor has to
  // detect the overflow rather than wrap.
  EXPECT_THROW(TimeSpan(INT32_MAX, 0, 0), std::out_of_range);
  EXPECT_THROW(TimeSpan(INT32_MAX, 0, 0, 0, 0), std::out_of_range);
}

// Factories taking a double scale to ticks first and round only then. A third of an hour, which
// has no exact double, still lands on 12000000000 ticks, or 20 minutes.
TEST(TimeSpan, DoubleFactoriesAreExactToTheNearestTick) {
  struct Case {
    TimeSpan got;
    int64_t ticks;
  } cases[] = {
      {TimeSpan::FromMilliseconds(1.5), 15000},  // not rounded to whole milliseconds
      {TimeSpan::FromMilliseconds(0.00009), 1},  // 0.9 tick rounds up, not truncated
      {TimeSpan::FromMilliseconds(-0.00009), -1},
      {TimeSpan::FromSeconds(0.0000001), 1},
      {TimeSpan::FromSeconds(-2.5), -25000000},
      {TimeSpan::FromSeconds(0.1234567), 1234567},
      {TimeSpan::FromMinutes(1.25), 750000000},
      {TimeSpan::FromHours(1.0 / 3), 12000000000},
      {TimeSpan::FromDays(0.5), 432000000000},
      {TimeSpan::FromDays(-10675199.0), -10675199 * kTicksPerDay},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got.Ticks(), c.ticks);
  // NaN has no nearest tick and is reported as a bad argument, while finite values out of range
  // and infinity count as overflow.
  EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
  EXPECT_THROW(TimeSpan::FromDays(1e300), std::overflow_error);
  EXPECT_THROW(TimeSpan::FromDays(-1e300), std::overflow_error);
  EXPECT_THROW(TimeSpan::FromDays(INFINITY), std::overflow_error);
}

TEST(TimeSpan, ArithmeticAndComparisonThrowInsteadOfWrapping) {
  const TimeSpan a(0, 1, 0), b(0, 0, 30);
  EXPECT_EQ(a + b, TimeSpan(0, 1, 30));
  EXPECT_EQ(b - a, TimeSpan(0, 0, -30));
  EXPECT_EQ((b - a).Duration(), TimeSpan(0, 0, 30));
  EXPECT_TRUE(b < a);
  EXPECT_TRUE(-a < TimeSpan::Zero);
  EXPECT_TRUE(TimeSpan::MinValue < TimeSpan::MaxValue);
  // A single constructor argument is a tick count, so this steps just one tick past the end.
  EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), std::overflow_error);
  EXPECT_THROW(TimeSpan::MinValue - TimeSpan(1), std::overflow_error);
  // The minimum is -9223372036854775808 ticks and the maximum is one less in magnitude, so the
  // minimum has no positive counterpart. Duration() fails for the same reason.
  EXPECT_THROW(-TimeSpan::MinValue, std::overflow_error);
  EXPECT_THROW(TimeSpan::MinValue.Duration(), std::overflow_error);
}

// The days and the fraction appear only when they are not zero, and a fraction is always written
// with seven digits. So 5 ms, which is 50000 ticks, reads .0050000.
TEST(TimeSpan, ConstantTextFormRoundTrips) {
  struct Case {
    TimeSpan span;
    const char* text;
  } cases[] = {
      {TimeSpan::Zero, "00:00:00"},
      {TimeSpan(1, 2, 3), "01:02:03"},
      {TimeSpan(-1, -2, -3), "-01:02:03"},
      {TimeSpan(1, 2, 3, 4, 5), "1.02:03:04.0050000"},
      {TimeSpan(-3, 0, 0, 0), "-3.00:00:00"},
      {TimeSpan(1), "00:00:00.0000001"},
      {TimeSpan(-1), "-00:00:00.0000001"},
      {TimeSpan::FromSeconds(59.5), "00:00:59.5000000"},
      {TimeSpan::MaxValue, "10675199.02:48:05.4775807"},
      {TimeSpan::MinValue, "-10675199.02:48:05.4775808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.span.ToString(), c.text);
    // Parsing the text of MinValue works only if the sign is taken into account before the range
    // check, since its magnitude does not fit as a positive span.
    EXPECT_EQ(TimeSpan::Parse(c.text), c.span) << c.text;
  }
}

// A lone number means days, and two fields mean hours and minutes. Spaces around the text are
// accepted, but not inside it.
TEST(TimeSpan, ParseAcceptsShortFormsAndRejectsMalformedText) {
  struct Case {
    const char* text;
    TimeSpan span;
  } accepted[] = {
      {"1", TimeSpan(1, 0, 0, 0)},
      {"-2", TimeSpan(-2, 0, 0, 0)},
      {"10:30", TimeSpan(10, 30, 0)},
      {"1.10:30", TimeSpan(1, 10, 30, 0)},
      {"0:0:1.5", TimeSpan::FromSeconds(1.5)},
      {"-00:00:01.5", TimeSpan::FromSeconds(-1.5)},
      {" 23:59:59 ", TimeSpan(23, 59, 59)},
  };
  for (const Case& c : accepted) {
    EXPECT_EQ(TimeSpan::TryParse(c.text), std::optional<TimeSpan>(c.span)) << c.text;
  }
  // Hours, minutes and seconds must stay within 23, 59 and 59 here, unlike in the constructor,
  // which carries. A fraction needs one to seven digits and has to follow seconds. 10675200 days
  // is past the range, and the long text with the fraction .4775808 is one tick past MaxValue.
  for (const char* text : {"", "-", "abc", "24:00:00", "00:60:00", "00:00:60", "1.", "1.02",
                           "1:2:3:4", "00:00.5", "00:00:00.", "00:00:00.12345678", "10675200",
                           "10675199.02:48:05.4775808", "1 .00:00:00", "+01:00:00"}) {
    EXPECT_FALSE(TimeSpan::TryParse(text).has_value()) << text;
  }
  // The magnitude rejected above is valid with a minus sign, where it is exactly MinValue.
  EXPECT_EQ(TimeSpan::TryParse("-10675199.02:48:05.4775808"), TimeSpan::MinValue);
  // Parse throws on the kind of text for which TryParse returns an empty optional.
  EXPECT_THROW(TimeSpan::Parse("nope"), std::runtime_error);
}

TEST(DateTime, LeapYearsAndMonthLengths) {
  struct Case {
    int year;
    bool leap;
  } cases[] = {{1, false},   {4, true},     {1600, true},  {1900, false}, {2000, true},
               {2024, true}, {2026, false}, {2100, false}, {2400, true},  {9999, false}};
  // Century years are leap only when divisible by 400, so 2000 is and 1900 is not. February's
  // length is checked against the same flag to keep the two functions in agreement.
  for (const Case& c : cases) {
    EXPECT_EQ(DateTime::IsLeapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(DateTime::DaysInMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
  }
  EXPECT_EQ(DateTime::DaysInMonth(2026, 4), 30);
  EXPECT_EQ(DateTime::DaysInMonth(2026, 12), 31);
  // The calendar covers years 1 to 9999, and the queries refuse anything outside instead of
  // extrapolating.
  EXPECT_THROW(DateTime::IsLeapYear(0), std::out_of_range);
  EXPECT_THROW(DateTime::IsLeapYear(10000), std::out_of_range);
  EXPECT_THROW(DateTime::DaysInMonth(2026, 13), std::out_of_range);
}

TEST(DateTime, KnownInstantsAndTheirParts) {
  EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
  // There are 730119 days from 0001-01-01 to this date, times 864000000000 ticks per day.
  EXPECT_EQ(DateTime(2000, 1, 1).Ticks(), 630822816000000000);
  EXPECT_EQ(DateTime().Ticks(), 0);
  // The last representable tick is one short of midnight on 10000-01-01.
  EXPECT_EQ(DateTime::MaxValue.Ticks(), 3155378975999999999);

  const DateTime t(2026, 12, 27, 10, 5, 7, 123, DateTimeKind::Utc);
  EXPECT_EQ(t.Year(), 2026);
  EXPECT_EQ(t.Month(), 12);
  EXPECT_EQ(t.Day(), 27);
  EXPECT_EQ(t.Hour(), 10);
  EXPECT_EQ(t.Minute(), 5);
  EXPECT_EQ(t.Second(), 7);
  EXPECT_EQ(t.Millisecond(), 123);
  // Weekdays count from Sunday as 0, so Saturday is 6.
  EXPECT_EQ(t.DayOfWeek(), 0);
  // 27 December is four days before the end of a 365-day year.
  EXPECT_EQ(t.DayOfYear(), 361);
  EXPECT_EQ(t.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(t.Date(), DateTime(2026, 12, 27));
  // Cutting off the time must keep the kind, which the equality above would not notice.
  EXPECT_EQ(t.Date().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(t.TimeOfDay(), TimeSpan(0, 10, 5, 7, 123));

  EXPECT_EQ(DateTime::MinValue.DayOfWeek(), 1);  // Monday
  EXPECT_EQ(DateTime(2000, 1, 1).DayOfWeek(), 6);
  // January's 31 days plus 29 give 60; from March on, a leap year is one day ahead of a common
  // one.
  EXPECT_EQ(DateTime(2024, 2, 29).DayOfYear(), 60);
  EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
  const DateTime max = DateTime::MaxValue;
  EXPECT_EQ(max.Year(), 9999);
  EXPECT_EQ(max.Month(), 12);
  EXPECT_EQ(max.Day(), 31);
  EXPECT_EQ(max.Millisecond(), 999);
  // The last tick is the hardest case for the day arithmetic, since rounding up anywhere would
  // carry it into year 10000.
  EXPECT_EQ(max.DayOfWeek(), 5);
  EXPECT_EQ(max.DayOfYear(), 365);
}

// Steps one day at a time while a counter kept by hand advances beside it, so the conversion from
// ticks to a date is checked against simple carrying rather than against itself.
TEST(DateTime, EveryDayAcrossCenturyAndCycleBoundariesReadsBackItsDate) {
  int year = 1599, month = 12, day = 31;
  DateTime t(year, month, day);
  // That is 292800 days, enough to run from the end of 1599 into 2401. It crosses the leap
  // centuries 1600, 2000 and 2400 and the common ones between them.
  for (int i = 0; i < 400 * 366 * 2; ++i) {
    t = t.AddDays(1);
    if (++day > DateTime::DaysInMonth(year, month)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
    // ASSERT stops at the first wrong day; with EXPECT, one slip would repeat for each day that
    // follows.
    ASSERT_EQ(t.Year(), year);
    ASSERT_EQ(t.Month(), month);
    ASSERT_EQ(t.Day(), day);
    // The reverse direction: building from the parts must give the ticks reached by adding days.
    ASSERT_EQ(t, DateTime(year, month, day));
  }
}

TEST(DateTime, InvalidPartsThrowOutOfRange) {
  // The day limit depends on the month and year: 29 February is refused here because 2026 is a
  // common year.
  EXPECT_THROW(DateTime(2026, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(2026, 13, 1), std::out_of_range);
  EXPECT_THROW(DateTime(2026, 0, 1), std::out_of_range);
  EXPECT_THROW(DateTime(2026, 1, 0), std::out_of_range);
  EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
  EXPECT_THROW(DateTime(10000, 1, 1), std::out_of_range);
  EXPECT_THROW(DateTime(2026, 1, 1, 24, 0, 0), std::out_of_range);
  EXPECT_THROW(DateTime(2026, 1, 1, 0, 60, 0), std::out_of_range);
  // Leap seconds are not representable, so 60 is refused like any other overflow of a part.
  EXPECT_THROW(DateTime(2026, 1, 1, 0, 0, 60), std::out_of_range);
  EXPECT_THROW(DateTime(2026, 1, 1, 0, 0, 0, 1000), std::out_of_range);
  EXPECT_THROW(DateTime(2026, 1, 1, -1, 0, 0), std::out_of_range);
  // The int64_t type selects the constructor that takes ticks. Zero and MaxTicks are both valid,
  // so these two values lie just outside.
  EXPECT_THROW(DateTime(int64_t{-1}), std::out_of_range);
  EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
}

// The day is kept where the target month has it and otherwise lowered to that month's last day.
// Negative counts must borrow from the year: January 2026 less 13 months is December 2024. The
// largest step, 119987, is 9998 years and 11 months, from the first month to the last.
TEST(DateTime, AddMonthsClampsToTheEndOfTheMonth) {
  struct Case {
    DateTime from;
    int months;
    DateTime to;
  } cases[] = {
      {DateTime(2026, 1, 31), 1, DateTime(2026, 2, 28)},
      {DateTime(2024, 1, 31), 1, DateTime(2024, 2, 29)},
      {DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},
      {DateTime(2026, 5, 31), 1, DateTime(2026, 6, 30)},
      {DateTime(2026, 12, 15), 1, DateTime(2027, 1, 15)},
      {DateTime(2026, 1, 15), -1, DateTime(2025, 12, 15)},
      {DateTime(2026, 1, 15), -13, DateTime(2024, 12, 15)},
      {DateTime(2026, 1, 15), 24, DateTime(2028, 1, 15)},
      {DateTime(2026, 3, 31), -12, DateTime(2025, 3, 31)},
      {DateTime(2026, 3, 31), 0, DateTime(2026, 3, 31)},
      {DateTime(1, 1, 1), 119987, DateTime(9999, 12, 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.from.AddMonths(c.months), c.to) << c.from.ToIsoString() << " + " << c.months;
  }
  // Adding years clamps as well: 29 February becomes the 28th in a common year and stays the 29th
  // in a leap year.
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(4), DateTime(2028, 2, 29));
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(-4), DateTime(2020, 2, 29));

  const DateTime withTime = DateTime(2026, 1, 31, 10, 20, 30, DateTimeKind::Utc).AddMonths(1);
  // The time of day survives the clamping of the day.
  EXPECT_EQ(withTime, DateTime(2026, 2, 28, 10, 20, 30));
  EXPECT_EQ(withTime.Kind(), DateTimeKind::Utc);

  EXPECT_THROW(DateTime(9999, 12, 1).AddMonths(1), std::out_of_range);
  EXPECT_THROW(DateTime(1, 1, 1).AddMonths(-1), std::out_of_range);
  // This would land beyond year 12000, so the range check must cover large counts as well as a
  // single step over the edge.
  EXPECT_THROW(DateTime(2026, 1, 1).AddMonths(120001), std::out_of_range);
  EXPECT_THROW(DateTime(2026, 1, 1).AddYears(8000), std::out_of_range);
}

TEST(DateTime, AddingSpansAndUnits) {
  const DateTime t(2026, 12, 27, 10, 0, 0, DateTimeKind::Utc);
  EXPECT_EQ(t.AddHours(1.5), DateTime(2026, 12, 27, 11, 30, 0));
  EXPECT_EQ(t.AddDays(-1), DateTime(2026, 12, 26, 10, 0, 0));
  EXPECT_EQ(t.AddDays(5), DateTime(2027, 1, 1, 10, 0, 0));
  EXPECT_EQ(t.AddMinutes(-600), DateTime(2026, 12, 27));
  // 86400.25 s is one day and 250 ms, so the fraction must survive beside a large whole part.
  EXPECT_EQ(t.AddSeconds(86400.25) - t, TimeSpan(1, 0, 0, 0, 250));
  EXPECT_EQ(t.AddMilliseconds(0.5).Ticks() - t.Ticks(), 5000);  // exact, not whole ms
  // 1e-7 s is the length of a single tick.
  EXPECT_EQ(t.AddSeconds(1e-7).Ticks() - t.Ticks(), 1);
  EXPECT_EQ(t.AddTicks(-1).Ticks(), t.Ticks() - 1);
  EXPECT_EQ(t.AddDays(1).Kind(), DateTimeKind::Utc);
  EXPECT_EQ(t + TimeSpan(1, 0, 0), DateTime(2026, 12, 27, 11, 0, 0));
  EXPECT_EQ(t - TimeSpan(1, 0, 0, 0), DateTime(2026, 12, 26, 10, 0, 0));
  // Going from 10:00 on the 27th back to midnight on the 26th is 34 hours, that is -1 day and -10
  // hours.
  EXPECT_EQ(DateTime(2026, 12, 26) - t, TimeSpan(-1, -10, 0, 0));

  EXPECT_THROW(DateTime::MaxValue.AddTicks(1), std::out_of_range);
  EXPECT_THROW(DateTime::MinValue - TimeSpan(1), std::out_of_range);
  EXPECT_THROW(DateTime::MinValue + TimeSpan::MinValue, std::out_of_range);
  // The minimum span cannot be negated, so subtraction may not be done by adding the negative. The
  // error has to be the date's out_of_range, not the span's overflow_error.
  EXPECT_THROW(t - TimeSpan::MinValue, std::out_of_range);
  EXPECT_THROW(t.AddDays(1e10), std::out_of_range);
  // Dates report NaN as out_of_range, whereas the span factories throw invalid_argument for it.
  EXPECT_THROW(t.AddDays(std::nan("")), std::out_of_range);
}

TEST(DateTime, ComparisonsIgnoreTheKind) {
  const DateTime utc(2026, 12, 27, 10, 0, 0, DateTimeKind::Utc);
  // SpecifyKind relabels the value without moving its ticks, so the two stay equal although they
  // name different instants under most offsets.
  const DateTime local = DateTime::SpecifyKind(utc, DateTimeKind::Local);
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_EQ(utc, local);
  EXPECT_TRUE(utc < local.AddTicks(1));
  EXPECT_TRUE(DateTime::MinValue < utc && utc < DateTime::MaxValue);
}

TEST_F(DateTimeLocal, KindConversionsUseAFixedOffsetAndClamp) {
  const DateTime utc(2026, 12, 27, 10, 0, 0, DateTimeKind::Utc);
  const DateTime local = utc.ToLocalTime();
  EXPECT_EQ(local, DateTime(2026, 12, 27, 12, 0, 0));
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_EQ(local.ToUniversalTime(), utc);
  EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(utc.ToUniversalTime().Kind(), DateTimeKind::Utc);
  // A value already of the target kind is returned as it is, so converting twice does not add the
  // offset twice.
  EXPECT_EQ(local.ToLocalTime(), local);

  // Unspecified is local time to ToUniversalTime and UTC to ToLocalTime.
  const DateTime plain(2026, 12, 27, 12, 0, 0);
  EXPECT_EQ(plain.ToUniversalTime(), utc);
  // 12:00 is read as UTC here and gains two hours, while the line above read the same value as
  // local and lost two.
  EXPECT_EQ(plain.ToLocalTime(), DateTime(2026, 12, 27, 14, 0, 0));

  // Applying the offset would leave the valid range at either end, so the result stops at the
  // limit instead of throwing.
  EXPECT_EQ(DateTime::MinValue.ToUniversalTime(), DateTime::MinValue);
  EXPECT_EQ(DateTime::MaxValue.ToLocalTime(), DateTime::MaxValue);

  // Both parts carry the sign; the offset is minus five and a half hours, taking 10:00 to 04:30.
  DateTime::SetLocalOffset(TimeSpan(-5, -30, 0));
  EXPECT_EQ(utc.ToLocalTime(), DateTime(2026, 12, 27, 4, 30, 0));
}

// Central European time: +1, +2 from 2026-03-29 01:00 UTC, +1 again from 2026-10-25 01:00
// UTC. Each instant is converted with the offset in force at it.
TimeSpan CentralEurope(const DateTime& utc) {
  // The start is included and the end is not, so at exactly 01:00 UTC on 25 October the offset is
  // already +1. The bounds have no kind, which is harmless because comparison looks at ticks only.
  const bool summer =
      utc >= DateTime(2026, 3, 29, 1, 0, 0) && utc < DateTime(2026, 10, 25, 1, 0, 0);
  return TimeSpan::FromHours(summer ? 2 : 1);
}

TEST_F(DateTimeLocal, ADaylightSavingChangeIsTakenAtEachInstant) {
  // The zone is a function from a UTC instant to its offset. Going from local to UTC therefore has
  // to find an instant whose own offset leads back to the local time.
  DateTime::SetLocalZone(CentralEurope);
  const auto utc = [](int month, int day, int hour, int minute) {
    return DateTime(2026, month, day, hour, minute, 0, DateTimeKind::Utc);
  };
  const auto local = [](int month, int day, int hour, int minute) {
    return DateTime(2026, month, day, hour, minute, 0, DateTimeKind::Local);
  };
  struct Case {
    DateTime local;
    DateTime utc;
  } bothWays[] = {
      {local(3, 28, 12, 0), utc(3, 28, 11, 0)},   {local(3, 29, 1, 30), utc(3, 29, 0, 30)},
      {local(3, 29, 3, 30), utc(3, 29, 1, 30)},   {local(3, 30, 12, 0), utc(3, 30, 10, 0)},
      {local(10, 26, 19, 0), utc(10, 26, 18, 0)},
  };
  // These local times exist exactly once, so both directions must agree. On 29 March, 01:30 still
  // has +1 and 03:30 already has +2, although the instants are only an hour apart.
  for (const Case& c : bothWays) {
    SCOPED_TRACE(c.local.ToString());
    EXPECT_EQ(c.local.ToUniversalTime(), c.utc);
    EXPECT_EQ(c.utc.ToLocalTime(), c.local);
  }
  // 02:30 never comes on the day the clocks go forward: it is read as 03:30.
  EXPECT_EQ(local(3, 29, 2, 30).ToUniversalTime(), utc(3, 29, 1, 30));
  // 02:30 comes twice on the day they go back: the second, in standard time, is taken.
  EXPECT_EQ(local(10, 25, 2, 30).ToUniversalTime(), utc(10, 25, 1, 30));
  // From UTC there is no ambiguity: 00:30 UTC is the first 02:30, at +2. Converting that local
  // time back gives 01:30 UTC, so the repeated hour does not round-trip.
  EXPECT_EQ(utc(10, 25, 0, 30).ToLocalTime(), local(10, 25, 2, 30));
  // The offset written is the one in force on the value's own date, not the current one.
  EXPECT_EQ(local(3, 28, 12, 0).ToIsoString(), "2026-03-28T12:00:00+01:00");
  EXPECT_EQ(local(3, 30, 12, 0).ToIsoString(), "2026-03-30T12:00:00+02:00");
}

// Without a zone set, the system's is read: here the POSIX rule for central Europe.
TEST_F(DateTimeLocal, TheSystemZoneFollowsItsRules) {
  const char* saved = std::getenv("TZ");
  // The value is copied because the pointer from getenv may become invalid once setenv changes the
  // variable.
  const std::optional<std::string> before =
      saved ? std::optional<std::string>(saved) : std::nullopt;
  // POSIX writes offsets with the sign reversed, so CET-1 is one hour ahead of UTC. Summer time
  // runs from the last Sunday in March to the last Sunday in October.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  // An empty zone function switches from the pinned offset to the system's rules.
  DateTime::SetLocalZone({});
  // 00:30 UTC is 01:30 at +1, and an hour later the clock shows 03:30 at +2. These are EXPECTs, so
  // a failure still reaches the code that restores TZ.
  EXPECT_EQ(DateTime(2026, 3, 29, 0, 30, 0, DateTimeKind::Utc).ToLocalTime().Hour(), 1);
  EXPECT_EQ(DateTime(2026, 3, 29, 1, 30, 0, DateTimeKind::Utc).ToLocalTime().Hour(), 3);
  EXPECT_EQ(DateTime(2026, 7, 1, 12, 0, 0, DateTimeKind::Local).ToUniversalTime().Hour(), 10);
  EXPECT_EQ(DateTime(2026, 12, 1, 12, 0, 0, DateTimeKind::Local).ToUniversalTime().Hour(), 11);
  // The fixture restores only the DateTime zone, so the environment is put back here. An unset
  // variable must be unset again, because an empty TZ means something else.
  if (before) {
    setenv("TZ", before->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST_F(DateTimeLocal, UnixTimeConversions) {
  struct Case {
    int64_t seconds;
    DateTime utc;
  } cases[] = {
      {0, DateTime(1970, 1, 1)},
      {1798365600, DateTime(2026, 12, 27, 10, 0, 0)},
      {-1, DateTime(1969, 12, 31, 23, 59, 59)},
      {253402300799, DateTime(9999, 12, 31, 23, 59, 59)},
      {-62135596800, DateTime::MinValue},
  };
  // The first and last rows are joined by the two ends of the calendar, so seconds are valid from
  // -62135596800 to 253402300799. Results are UTC, hence the pinned +02:00 must not shift them.
  for (const Case& c : cases) {
    const DateTime t = DateTime::FromUnixTimeSeconds(c.seconds);
    EXPECT_EQ(t, c.utc) << c.seconds;
    EXPECT_EQ(t.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(t.ToUnixTimeSeconds(), c.seconds);
    EXPECT_EQ(t.ToUnixTimeMilliseconds(), c.seconds * 1000);
  }
  const DateTime justBefore = DateTime::FromUnixTimeMilliseconds(-1);
  // One millisecond before the epoch belongs to the last second of 1969.
  EXPECT_EQ(justBefore, DateTime(1969, 12, 31, 23, 59, 59, 999));
  EXPECT_EQ(justBefore.ToUnixTimeSeconds(), -1);  // floors, not toward zero
  EXPECT_EQ(justBefore.ToUnixTimeMilliseconds(), -1);
  // The counterpart after the epoch: 999 ms is still second 0, so flooring and truncation agree
  // here.
  EXPECT_EQ(DateTime(1970, 1, 1, 0, 0, 0, 999, DateTimeKind::Utc).ToUnixTimeSeconds(), 0);
  // A local value is the instant it names.
  EXPECT_EQ(DateTime(1970, 1, 1, 2, 0, 0, DateTimeKind::Local).ToUnixTimeSeconds(), 0);

  // One second past either end is refused, and the millisecond version has the same upper limit.
  EXPECT_THROW(DateTime::FromUnixTimeSeconds(253402300800), std::out_of_range);
  EXPECT_THROW(DateTime::FromUnixTimeSeconds(-62135596801), std::out_of_range);
  EXPECT_THROW(DateTime::FromUnixTimeMilliseconds(253402300800000), std::out_of_range);
}

TEST(DateTime, SystemClockReadsUtcNearTheHostClock) {
  const DateTime now = DateTime::FromSystemClockUtc();
  EXPECT_EQ(now.Kind(), DateTimeKind::Utc);
  // The two clocks are read at different moments, so a few seconds of slack keep a slow machine
  // from failing the test.
  EXPECT_NEAR(static_cast<double>(now.ToUnixTimeSeconds()), static_cast<double>(std::time(nullptr)),
              5.0);
}

// The ISO form drops trailing zeros and an empty fraction, while the "o" form always writes seven
// digits. Utc ends in Z, Local in its offset, and Unspecified in nothing.
TEST_F(DateTimeLocal, IsoTextTrimsTheFractionAndMarksTheKind) {
  const DateTime base(2026, 12, 27, 10, 0, 0, DateTimeKind::Utc);
  struct Case {
    DateTime value;
    const char* iso;
    const char* roundTrip;
  } cases[] = {
      {base, "2026-12-27T10:00:00Z", "2026-12-27T10:00:00.0000000Z"},
      {base.AddTicks(5000000), "2026-12-27T10:00:00.5Z", "2026-12-27T10:00:00.5000000Z"},
      {base.AddTicks(1234567), "2026-12-27T10:00:00.1234567Z", "2026-12-27T10:00:00.1234567Z"},
      {base.AddTicks(1000), "2026-12-27T10:00:00.0001Z", "2026-12-27T10:00:00.0001000Z"},
      {base.AddTicks(1), "2026-12-27T10:00:00.0000001Z", "2026-12-27T10:00:00.0000001Z"},
      {DateTime::SpecifyKind(base, DateTimeKind::Local), "2026-12-27T10:00:00+02:00",
       "2026-12-27T10:00:00.0000000+02:00"},
      {DateTime::SpecifyKind(base.AddTicks(5000000), DateTimeKind::Unspecified),
       "2026-12-27T10:00:00.5", "2026-12-27T10:00:00.5000000"},
      {DateTime::MinValue, "0001-01-01T00:00:00", "0001-01-01T00:00:00.0000000"},
      {DateTime::SpecifyKind(DateTime::MaxValue, DateTimeKind::Utc), "9999-12-31T23:59:59.9999999Z",
       "9999-12-31T23:59:59.9999999Z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.ToIsoString(), c.iso);
    EXPECT_EQ(c.value.ToString("o"), c.roundTrip);
    // Either form must restore both ticks and kind. Local values come back unchanged only because
    // the offset in the text equals the pinned one.
    for (const char* text : {c.iso, c.roundTrip}) {
      const auto parsed = DateTime::ParseIso(text);
      ASSERT_TRUE(parsed.has_value()) << text;
      EXPECT_EQ(parsed->Ticks(), c.value.Ticks()) << text;
      EXPECT_EQ(parsed->Kind(), c.value.Kind()) << text;
    }
  }
  DateTime::SetLocalOffset(TimeSpan(-5, -30, 0));
  EXPECT_EQ(DateTime::SpecifyKind(base, DateTimeKind::Local).ToIsoString(),
            "2026-12-27T10:00:00-05:30");
  // A Local value at offset zero is written +00:00 rather than Z, which keeps it distinct from Utc
  // in the text.
  DateTime::SetLocalOffset(TimeSpan::Zero);
  EXPECT_EQ(DateTime::SpecifyKind(base, DateTimeKind::Local).ToIsoString(),
            "2026-12-27T10:00:00+00:00");
}

TEST_F(DateTimeLocal, ParseIsoReadsOtherFormsAndConvertsOffsetsToLocal) {
  struct Case {
    const char* text;
    DateTime value;
    DateTimeKind kind;
  } cases[] = {
      {"2026-12-27", DateTime(2026, 12, 27), DateTimeKind::Unspecified},
      {"2026-12-27 10:05:07", DateTime(2026, 12, 27, 10, 5, 7), DateTimeKind::Unspecified},
      {"2026-12-27T10:05:07.12Z", DateTime(2026, 12, 27, 10, 5, 7, 120), DateTimeKind::Utc},
      {"2024-02-29T00:00:00Z", DateTime(2024, 2, 29), DateTimeKind::Utc},
      // 10:00 at +05:00 is 05:00 UTC, 07:00 at the local +02:00.
      {"2026-12-27T10:00:00+05:00", DateTime(2026, 12, 27, 7, 0, 0), DateTimeKind::Local},
      {"2026-12-27T00:30:00-01:00", DateTime(2026, 12, 27, 3, 30, 0), DateTimeKind::Local},
      {"2026-12-27T23:30:00.5-00:30", DateTime(2026, 12, 28, 2, 0, 0, 500), DateTimeKind::Local},
  };
  // Text with an offset is turned into an instant and then into local time, which can change the
  // date: 23:30:00.5 at -00:30 is 00:00:00.5 UTC on the 28th, or 02:00:00.5 local.
  for (const Case& c : cases) {
    const auto parsed = DateTime::ParseIso(c.text);
    // ASSERT guards the dereferences below, which are undefined on an empty optional.
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, c.value) << c.text;
    EXPECT_EQ(parsed->Kind(), c.kind) << c.text;
  }
}

// Fields have fixed widths, a time must include seconds, and nothing may stand before or after the
// text. Offsets need the colon and a limited range. The final row is midnight of 10000-01-01 in
// UTC, past the last instant.
TEST(DateTime, ParseIsoRejectsEverythingElse) {
  for (const char* text : {
           "",
           "2026",
           "2026-12",
           "26-12-27",
           "2026-1-27",
           "2026/12/27",
           " 2026-12-27",
           "2026-12-27T",
           "2026-12-27X10:00:00",
           "2026-12-27T10:00",
           "2026-12-27T10:00:00Z ",
           "2026-12-27T10:00:00z",
           "2026-12-27T10:00:00.",
           "2026-12-27T10:00:00.12345678",
           "2026-12-27T10:00:00+0500",
           "2026-12-27T10:00:00+05",
           "2026-12-27T10:00:00+15:00",
           "2026-12-27T10:00:00+05:60",
           "2026-12-27T10:00:00ZZ",
           "2026-13-01",
           "2026-02-29",
           "2026-00-10",
           "0000-01-01",
           "2026-12-27T24:00:00",
           "2026-12-27T10:60:00",
           "2026-12-27T10:00:60",
           "0001-01-01T00:00:00+01:00",  // before the first instant in UTC
           "9999-12-31T23:00:00-01:00",
       }) {
    // The quotes make a leading or trailing space visible in the failure message.
    EXPECT_FALSE(DateTime::ParseIso(text).has_value()) << '"' << text << '"';
  }
}

// One letter writes a number without padding and two pad it to two digits. Lowercase f keeps
// trailing zeros and uppercase F drops them. Quoted text and a character after a backslash are
// copied literally.
TEST(DateTime, CustomPatternsFormatAndParseBack) {
  const DateTime t(2026, 12, 7, 9, 5, 3, 120, DateTimeKind::Utc);
  struct Case {
    const char* pattern;
    const char* text;
  } cases[] = {
      {"yyyy-MM-dd HH:mm:ss", "2026-12-07 09:05:03"},
      {"yyyy/MM/dd", "2026/12/07"},
      {"d/M/yy H:m:s", "7/12/26 9:5:3"},
      {"HH:mm:ss.fff", "09:05:03.120"},
      {"HH:mm:ss.fffffff", "09:05:03.1200000"},
      {"HH:mm:ss.FFFFFFF", "09:05:03.12"},
      {"yyyyMMdd'T'HHmmssK", "20261207T090503Z"},
      {"'day' dd \\y", "day 07 y"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t.Format(c.pattern), c.text) << c.pattern;
    const auto parsed = DateTime::TryParseExact(c.text, c.pattern);
    // Only success is checked in this loop, since several patterns leave out the date or the time
    // and cannot give back t.
    ASSERT_TRUE(parsed.has_value()) << c.pattern;
  }
  EXPECT_EQ(DateTime::TryParseExact("2026-12-07 09:05:03", "yyyy-MM-dd HH:mm:ss"),
            DateTime(2026, 12, 7, 9, 5, 3));
  // The two-digit year 26 is read as 2026.
  EXPECT_EQ(DateTime::TryParseExact("7/12/26 9:5:3", "d/M/yy H:m:s"),
            DateTime(2026, 12, 7, 9, 5, 3));
  // The pattern has no date, so only the time of day is compared.
  EXPECT_EQ(DateTime::TryParseExact("09:05:03.12", "HH:mm:ss.FFFFFFF")->TimeOfDay(),
            TimeSpan::FromSeconds(9 * 3600 + 5 * 60 + 3.12));
  const auto withKind = DateTime::TryParseExact("20261207T090503Z", "yyyyMMdd'T'HHmmssK");
  ASSERT_TRUE(withKind.has_value());
  EXPECT_EQ(withKind->Kind(), DateTimeKind::Utc);

  // A whole second drops the '.' along with the absent F digits, both ways.
  const DateTime whole(2026, 12, 7, 9, 5, 3);
  EXPECT_EQ(whole.Format("HH:mm:ss.FFF"), "09:05:03");
  // Fields missing from the pattern default to the first day of year 1.
  EXPECT_EQ(DateTime::TryParseExact("09:05:03", "HH:mm:ss.FFF"), DateTime(1, 1, 1, 9, 5, 3));
  // K writes nothing for an Unspecified value.
  EXPECT_EQ(DateTime::SpecifyKind(whole, DateTimeKind::Unspecified).Format("HH:mmK"), "09:05");

  // Unsupported specifiers, too many fraction digits and an unclosed quote are errors in the
  // pattern, so they throw instead of being copied into the output.
  for (const char* pattern : {"hh:mm", "MMM", "dddd", "HH:mm tt", "zzz", "fffffffff", "'open"}) {
    EXPECT_THROW((void)t.Format(pattern), std::invalid_argument) << pattern;
  }
}

// Two-letter fields need both digits, yyyy needs four, separators must match exactly and no text
// may be left over. Fields that fit the pattern but form no real date, such as 30 February, fail
// too. Mismatches give an empty optional rather than an exception.
TEST(DateTime, TryParseExactRejectsTextThatDoesNotMatch) {
  struct Case {
    const char* text;
    const char* pattern;
  } cases[] = {
      {"2026/12/7", "yyyy/MM/dd"},   {"2026-12-07", "yyyy/MM/dd"},
      {"2026/02/30", "yyyy/MM/dd"},  {"2026/12/07x", "yyyy/MM/dd"},
      {"26/12/07", "yyyy/MM/dd"},    {"2026/12/07 25:00", "yyyy/MM/dd HH:mm"},
      {"09:05:03.1", "HH:mm:ss.ff"}, {"", "yyyy"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(DateTime::TryParseExact(c.text, c.pattern).has_value())
        << c.text << " / " << c.pattern;
  }
}
