#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/TimeSpan.h"

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar instant in 100 ns ticks since 0001-01-01 00:00 (proleptic Gregorian), with a
// kind, following the .NET model because the save file and the sync protocol carry its text
// forms. Comparisons look at the ticks only and ignore the kind, as .NET does.
// Anything that would leave 0001-01-01..9999-12-31 throws std::out_of_range.
class DateTime {
 public:
  static constexpr int64_t MaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
  static const DateTime MinValue;
  static const DateTime MaxValue;
  // 1970-01-01 00:00 in ticks.
  static constexpr int64_t UnixEpochTicks = 621355968000000000;

  constexpr DateTime() = default;
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second,
           DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
           DateTimeKind kind = DateTimeKind::Unspecified);

  int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
  int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
  int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
  int Millisecond() const {
    return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000);
  }
  // 0 = Sunday … 6 = Saturday.
  int DayOfWeek() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerDay + 1) % 7); }
  int DayOfYear() const;
  DateTime Date() const;
  TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

  DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
  DateTime AddTicks(int64_t ticks) const;
  // The double forms keep the integral units exact and round the fraction to the nearest
  // tick, the same choice as TimeSpan::From*.
  DateTime AddMilliseconds(double value) const;
  DateTime AddSeconds(double value) const;
  DateTime AddMinutes(double value) const;
  DateTime AddHours(double value) const;
  DateTime AddDays(double value) const;
  // Clamps the day to the target month's length: Jan 31 + 1 month is Feb 28 (or 29).
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const;

  DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }
  DateTime operator-(TimeSpan span) const;
  TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
  DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
  DateTime& operator-=(TimeSpan span) { return *this = *this - span; }

  bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
  std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);
  static DateTime SpecifyKind(DateTime value, DateTimeKind kind) {
    value.kind_ = kind;
    return value;
  }

  // Local time follows a zone, process-wide: its offset from UTC at each instant, so that
  // a conversion on either side of a daylight-saving change takes that side's offset. The
  // zone is the system's (TZ, else /etc/localtime) unless one is set; tests set their own.
  // Unspecified counts as local for ToUniversalTime and as UTC for ToLocalTime, as in .NET;
  // results are clamped to MinValue..MaxValue.
  using LocalZone = std::function<TimeSpan(const DateTime& utcInstant)>;
  // An empty zone is the system's.
  static void SetLocalZone(LocalZone zone);
  static LocalZone GetLocalZone();
  // A zone of one fixed offset.
  static void SetLocalOffset(TimeSpan offset);
  // The offset in force at a value: at the instant for Utc, the one its local wall time is
  // read with otherwise.
  static TimeSpan LocalOffsetAt(const DateTime& value);
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;

  // Unix time of the instant (a non-UTC value is taken through ToUniversalTime first);
  // the From forms give Utc values.
  static DateTime FromUnixTimeSeconds(int64_t seconds);
  static DateTime FromUnixTimeMilliseconds(int64_t milliseconds);
  int64_t ToUnixTimeSeconds() const;
  int64_t ToUnixTimeMilliseconds() const;

  // The one place the system clock is read; game code takes "now" from the world clock.
  static DateTime FromSystemClockUtc();

  // "yyyy-MM-ddTHH:mm:ss[.f…]K": fraction only when non-zero, trailing zeros trimmed;
  // K is "Z" for Utc, "+hh:mm"/"-hh:mm" for Local, nothing for Unspecified.
  std::string ToIsoString() const;
  // "o" (or "O") is the full round-trip form "yyyy-MM-ddTHH:mm:ss.fffffffK"; anything else is a
  // custom pattern for Format.
  std::string ToString(std::string_view format = "o") const;
  // Custom patterns: y.. M MM d dd H HH m mm s ss f..fffffff F..FFFFFFF K, quoted '…'/"…"
  // and \x literals; every other character is copied. Specifiers this engine does not
  // support (names of months and days, h, t, z, g) throw std::invalid_argument.
  std::string Format(std::string_view pattern) const;

  // Reads "yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss[.f{1,7}][Z|±hh:mm]" and the same with a space
  // for the 'T'. "Z" gives Utc, an offset gives the instant converted to Local, none gives
  // Unspecified. Anything else, or an invalid date, gives nullopt.
  static std::optional<DateTime> ParseIso(std::string_view text);
  // Reads text that matches a custom pattern exactly (see Format). Missing date parts
  // default to 0001-01-01. A '.' before F digits may be absent when they are. Text that does
  // not match gives nullopt; an unsupported pattern throws as Format does.
  static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view pattern);

 private:
  struct Unchecked {};
  constexpr DateTime(int64_t ticks, DateTimeKind kind, Unchecked) : ticks_(ticks), kind_(kind) {}
  void DateParts(int& year, int& month, int& day, int& dayOfYear) const;

  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{0, DateTimeKind::Unspecified, Unchecked{}};
inline constexpr DateTime DateTime::MaxValue{MaxTicks, DateTimeKind::Unspecified, Unchecked{}};

}  // namespace engine
