#include "engine/DateTime.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr int64_t kDaysPer400Years = 146097;
constexpr int64_t kDaysPer100Years = 36524;
constexpr int64_t kDaysPer4Years = 1461;
constexpr int64_t kUnixEpochSeconds = DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond;
constexpr int64_t kUnixEpochMilliseconds = DateTime::UnixEpochTicks / TimeSpan::TicksPerMillisecond;

bool LeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

[[noreturn]] void ThrowRange(const char* what) {
  throw std::out_of_range(what);
}

int64_t DateToTicks(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12)
    ThrowRange("Year, Month or Day out of range");
  const int* days = LeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  if (day < 1 || day > days[month] - days[month - 1]) ThrowRange("Year, Month or Day out of range");
  const int64_t y = year - 1;
  const int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
  return n * TimeSpan::TicksPerDay;
}

int64_t TimeToTicks(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999) {
    ThrowRange("Hour, Minute, Second or Millisecond out of range");
  }
  return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
         second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

int64_t ClampTicks(int64_t ticks) {
  return ticks < 0 ? 0 : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks);
}

// The system's zone (TZ, else /etc/localtime) at a UTC instant, read through the C library,
// which knows each zone's rules for every year.
TimeSpan SystemOffsetAt(const DateTime& utc) {
  const int64_t sinceEpoch = utc.Ticks() - DateTime::UnixEpochTicks;
  int64_t seconds = sinceEpoch / TimeSpan::TicksPerSecond;
  if (sinceEpoch % TimeSpan::TicksPerSecond < 0) --seconds;
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return TimeSpan::Zero;
  return TimeSpan(static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

struct ZoneSlot {
  std::mutex mutex;
  std::shared_ptr<const DateTime::LocalZone> zone;
};

ZoneSlot& Zone() {
  static ZoneSlot slot;
  return slot;
}

// The zone's offset at a UTC instant, in ticks.
int64_t OffsetTicksAt(int64_t utcTicks) {
  std::shared_ptr<const DateTime::LocalZone> zone;
  {
    std::lock_guard lock(Zone().mutex);
    zone = Zone().zone;
  }
  const DateTime utc(ClampTicks(utcTicks), DateTimeKind::Utc);
  return (zone ? (*zone)(utc) : SystemOffsetAt(utc)).Ticks();
}

// The UTC instant of a local wall time. A wall time that occurs twice (clocks set back) is
// taken in standard time, the smaller offset; one that never occurs (clocks set forward)
// moves on by the gap, as if the clock had not been changed yet.
int64_t LocalToUtcTicks(int64_t localTicks) {
  const int64_t before = OffsetTicksAt(localTicks - TimeSpan::TicksPerDay);
  const int64_t after = OffsetTicksAt(localTicks + TimeSpan::TicksPerDay);
  std::optional<int64_t> chosen;
  for (int64_t offset : {before, after}) {
    if (OffsetTicksAt(localTicks - offset) == offset && (!chosen || offset < *chosen)) {
      chosen = offset;
    }
  }
  return localTicks - chosen.value_or(before);
}

DateTime Clamped(int64_t ticks, DateTimeKind kind) {
  if (ticks < 0) ticks = 0;
  if (ticks > DateTime::MaxTicks) ticks = DateTime::MaxTicks;
  return DateTime(ticks, kind);
}

DateTime AddUnits(const DateTime& value, double units, int64_t ticksPerUnit) {
  const double maxUnits = static_cast<double>(DateTime::MaxTicks / ticksPerUnit);
  if (!(std::fabs(units) <= maxUnits)) ThrowRange("Value to add was out of range");
  const double integral = std::trunc(units);
  const int64_t ticks = static_cast<int64_t>(integral) * ticksPerUnit +
                        std::llround((units - integral) * static_cast<double>(ticksPerUnit));
  return value.AddTicks(ticks);
}

std::string OffsetText(int64_t offsetTicks) {
  const char sign = offsetTicks < 0 ? '-' : '+';
  const int64_t minutes = (offsetTicks < 0 ? -offsetTicks : offsetTicks) / TimeSpan::TicksPerMinute;
  return fmt::format("{}{:02}:{:02}", sign, minutes / 60, minutes % 60);
}

std::string KindSuffix(const DateTime& value) {
  switch (value.Kind()) {
    case DateTimeKind::Utc:
      return "Z";
    case DateTimeKind::Local:
      return OffsetText(DateTime::LocalOffsetAt(value).Ticks());
    case DateTimeKind::Unspecified:
      break;
  }
  return "";
}

// One step of a custom pattern: a specifier letter repeated `count` times, or literal text.
struct Token {
  char spec = 0;
  int count = 0;
  std::string literal;
};

std::vector<Token> Tokenize(std::string_view pattern) {
  std::vector<Token> tokens;
  auto literal = [&](std::string_view text) {
    if (tokens.empty() || tokens.back().spec != 0) tokens.push_back(Token{});
    tokens.back().literal += text;
  };
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    switch (c) {
      case 'y':
      case 'M':
      case 'd':
      case 'H':
      case 'm':
      case 's':
      case 'f':
      case 'F':
      case 'K': {
        size_t j = i;
        while (j < pattern.size() && pattern[j] == c) ++j;
        tokens.push_back(Token{c, static_cast<int>(j - i), {}});
        i = j;
        break;
      }
      case 'h':
      case 't':
      case 'z':
      case 'g':
        throw std::invalid_argument(fmt::format("Unsupported date format specifier '{}'", c));
      case '\'':
      case '"': {
        const size_t end = pattern.find(c, i + 1);
        if (end == std::string_view::npos) {
          throw std::invalid_argument("Unterminated quote in date format");
        }
        literal(pattern.substr(i + 1, end - i - 1));
        i = end + 1;
        break;
      }
      case '\\':
        if (i + 1 >= pattern.size()) throw std::invalid_argument("Trailing '\\' in date format");
        literal(pattern.substr(i + 1, 1));
        i += 2;
        break;
      case '%':
        ++i;  // "%d" is a lone specifier; the letter itself follows
        break;
      default:
        literal(pattern.substr(i, 1));
        ++i;
        break;
    }
  }
  for (const Token& t : tokens) {
    const int limit = t.spec == 'y'                      ? 9
                      : (t.spec == 'f' || t.spec == 'F') ? 7
                      : t.spec == 'K'                    ? 1
                                                         : 2;
    if (t.spec != 0 && t.count > limit) {
      throw std::invalid_argument(
          fmt::format("Unsupported date format specifier '{}'", std::string(t.count, t.spec)));
    }
  }
  return tokens;
}

int64_t Pow10(int n) {
  int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ == text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  bool Take(char c) {
    if (Peek() != c || AtEnd()) return false;
    ++pos_;
    return true;
  }
  bool TakeText(std::string_view s) {
    if (text_.substr(pos_, s.size()) != s) return false;
    pos_ += s.size();
    return true;
  }
  // Reads between minDigits and maxDigits digits, as many as are there.
  bool Digits(int minDigits, int maxDigits, int64_t& value, int* read = nullptr) {
    value = 0;
    int n = 0;
    while (n < maxDigits && !AtEnd() && Peek() >= '0' && Peek() <= '9') {
      value = value * 10 + (Peek() - '0');
      ++pos_;
      ++n;
    }
    if (read) *read = n;
    return n >= minDigits;
  }
  // "Z", "+hh:mm" or "-hh:mm"; false when neither is there (nothing is consumed then).
  bool Zone(bool& utc, int64_t& offsetTicks) {
    if (Take('Z')) {
      utc = true;
      return true;
    }
    const char sign = Peek();
    if (sign != '+' && sign != '-') return false;
    ++pos_;
    int64_t hh, mm;
    if (!Digits(2, 2, hh) || !Take(':') || !Digits(2, 2, mm) || hh > 14 || mm > 59) {
      bad_ = true;
      return false;
    }
    utc = false;
    offsetTicks = (hh * 60 + mm) * TimeSpan::TicksPerMinute * (sign == '-' ? -1 : 1);
    return true;
  }
  bool Bad() const { return bad_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  bool bad_ = false;
};

// Builds the parsed value; a text offset becomes the same instant in local time.
std::optional<DateTime> Assemble(int64_t year, int64_t month, int64_t day, int64_t hour,
                                 int64_t minute, int64_t second, int64_t fraction,
                                 std::optional<bool> utc, int64_t offsetTicks) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DateTime::DaysInMonth(static_cast<int>(year), static_cast<int>(month)) || hour > 23 ||
      minute > 59 || second > 59) {
    return std::nullopt;
  }
  const int64_t ticks =
      DateTime(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)).Ticks() +
      hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
      second * TimeSpan::TicksPerSecond + fraction;
  if (!utc) return DateTime(ticks, DateTimeKind::Unspecified);
  if (*utc) return DateTime(ticks, DateTimeKind::Utc);
  const int64_t utcTicks = ticks - offsetTicks;
  if (utcTicks < 0 || utcTicks > DateTime::MaxTicks) return std::nullopt;
  return DateTime(utcTicks, DateTimeKind::Utc).ToLocalTime();
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
  if (ticks < 0 || ticks > MaxTicks) ThrowRange("Ticks out of range");
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, millisecond)),
      kind_(kind) {}

void DateTime::DateParts(int& year, int& month, int& day, int& dayOfYear) const {
  int64_t n = ticks_ / TimeSpan::TicksPerDay;
  const int64_t y400 = n / kDaysPer400Years;
  n -= y400 * kDaysPer400Years;
  int64_t y100 = n / kDaysPer100Years;
  if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
  n -= y100 * kDaysPer100Years;
  const int64_t y4 = n / kDaysPer4Years;
  n -= y4 * kDaysPer4Years;
  int64_t y1 = n / 365;
  if (y1 == 4) y1 = 3;  // the last day of a leap 4-year cycle
  n -= y1 * 365;
  year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
  dayOfYear = static_cast<int>(n) + 1;
  const int* days = LeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  int m = 1;
  while (n >= days[m]) ++m;
  month = m;
  day = static_cast<int>(n - days[m - 1]) + 1;
}

int DateTime::Year() const {
  int y, m, d, doy;
  DateParts(y, m, d, doy);
  return y;
}

int DateTime::Month() const {
  int y, m, d, doy;
  DateParts(y, m, d, doy);
  return m;
}

int DateTime::Day() const {
  int y, m, d, doy;
  DateParts(y, m, d, doy);
  return d;
}

int DateTime::DayOfYear() const {
  int y, m, d, doy;
  DateParts(y, m, d, doy);
  return doy;
}

DateTime DateTime::Date() const {
  return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_, Unchecked{});
}

DateTime DateTime::AddTicks(int64_t ticks) const {
  if (ticks > MaxTicks - ticks_ || ticks < -ticks_) ThrowRange("Added value out of range");
  return DateTime(ticks_ + ticks, kind_, Unchecked{});
}

DateTime DateTime::operator-(TimeSpan span) const {
  if (span.Ticks() == INT64_MIN) ThrowRange("Added value out of range");
  return AddTicks(-span.Ticks());
}

DateTime DateTime::AddMilliseconds(double value) const {
  return AddUnits(*this, value, TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddSeconds(double value) const {
  return AddUnits(*this, value, TimeSpan::TicksPerSecond);
}
DateTime DateTime::AddMinutes(double value) const {
  return AddUnits(*this, value, TimeSpan::TicksPerMinute);
}
DateTime DateTime::AddHours(double value) const {
  return AddUnits(*this, value, TimeSpan::TicksPerHour);
}
DateTime DateTime::AddDays(double value) const {
  return AddUnits(*this, value, TimeSpan::TicksPerDay);
}

DateTime DateTime::AddMonths(int months) const {
  if (months < -120000 || months > 120000) ThrowRange("Months out of range");
  int y, m, d, doy;
  DateParts(y, m, d, doy);
  // Month index counted from year 1 keeps the division non-negative for every valid result.
  const int64_t index = int64_t{y} * 12 + (m - 1) + months;
  const int64_t year = index / 12;
  if (index < 12 || year > 9999) ThrowRange("Added value out of range");
  const int month = static_cast<int>(index % 12) + 1;
  const int day = std::min(d, DaysInMonth(static_cast<int>(year), month));
  return DateTime(DateToTicks(static_cast<int>(year), month, day) + ticks_ % TimeSpan::TicksPerDay,
                  kind_, Unchecked{});
}

DateTime DateTime::AddYears(int years) const {
  if (years < -10000 || years > 10000) ThrowRange("Years out of range");
  return AddMonths(years * 12);
}

bool DateTime::IsLeapYear(int year) {
  if (year < 1 || year > 9999) ThrowRange("Year out of range");
  return LeapYear(year);
}

int DateTime::DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) ThrowRange("Month out of range");
  const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  return days[month] - days[month - 1];
}

void DateTime::SetLocalZone(LocalZone zone) {
  std::lock_guard lock(Zone().mutex);
  Zone().zone = zone ? std::make_shared<const LocalZone>(std::move(zone)) : nullptr;
}

DateTime::LocalZone DateTime::GetLocalZone() {
  std::lock_guard lock(Zone().mutex);
  return Zone().zone ? *Zone().zone : LocalZone();
}

void DateTime::SetLocalOffset(TimeSpan offset) {
  SetLocalZone([offset](const DateTime&) { return offset; });
}

TimeSpan DateTime::LocalOffsetAt(const DateTime& value) {
  if (value.kind_ == DateTimeKind::Utc) return TimeSpan(OffsetTicksAt(value.ticks_));
  return TimeSpan(value.ticks_ - LocalToUtcTicks(value.ticks_));
}

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  return Clamped(LocalToUtcTicks(ticks_), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  return Clamped(ticks_ + OffsetTicksAt(ticks_), DateTimeKind::Local);
}

DateTime DateTime::FromUnixTimeSeconds(int64_t seconds) {
  if (seconds < -kUnixEpochSeconds ||
      seconds > MaxTicks / TimeSpan::TicksPerSecond - kUnixEpochSeconds) {
    ThrowRange("Unix time out of range");
  }
  return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixTimeMilliseconds(int64_t milliseconds) {
  if (milliseconds < -kUnixEpochMilliseconds ||
      milliseconds > MaxTicks / TimeSpan::TicksPerMillisecond - kUnixEpochMilliseconds) {
    ThrowRange("Unix time out of range");
  }
  return DateTime(UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

// Ticks are never negative, so the divisions floor, as Unix time of pre-1970 instants needs.
int64_t DateTime::ToUnixTimeSeconds() const {
  return ToUniversalTime().ticks_ / TimeSpan::TicksPerSecond - kUnixEpochSeconds;
}

int64_t DateTime::ToUnixTimeMilliseconds() const {
  return ToUniversalTime().ticks_ / TimeSpan::TicksPerMillisecond - kUnixEpochMilliseconds;
}

DateTime DateTime::FromSystemClockUtc() {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
  const auto since =
      std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
  return DateTime(UnixEpochTicks + since.count(), DateTimeKind::Utc);
}

std::string DateTime::ToIsoString() const {
  int y, m, d, doy;
  DateParts(y, m, d, doy);
  std::string out =
      fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", y, m, d, Hour(), Minute(), Second());
  int64_t fraction = ticks_ % TimeSpan::TicksPerSecond;
  if (fraction != 0) {
    int digits = 7;
    while (fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
    out += fmt::format(".{:0{}}", fraction, digits);
  }
  return out + KindSuffix(*this);
}

std::string DateTime::ToString(std::string_view format) const {
  if (format == "o" || format == "O") return Format("yyyy-MM-ddTHH:mm:ss.fffffffK");
  return Format(format);
}

std::string DateTime::Format(std::string_view pattern) const {
  int y, mo, d, doy;
  DateParts(y, mo, d, doy);
  const int64_t fraction = ticks_ % TimeSpan::TicksPerSecond;
  std::string out;
  auto number = [&](int value, int count) { out += fmt::format("{:0{}}", value, count); };
  for (const Token& t : Tokenize(pattern)) {
    switch (t.spec) {
      case 0:
        out += t.literal;
        break;
      case 'y':
        number(t.count <= 2 ? y % 100 : y, t.count);
        break;
      case 'M':
        number(mo, t.count);
        break;
      case 'd':
        number(d, t.count);
        break;
      case 'H':
        number(Hour(), t.count);
        break;
      case 'm':
        number(Minute(), t.count);
        break;
      case 's':
        number(Second(), t.count);
        break;
      case 'f':
        out += fmt::format("{:0{}}", fraction / Pow10(7 - t.count), t.count);
        break;
      case 'F': {
        int64_t value = fraction / Pow10(7 - t.count);
        int digits = t.count;
        while (digits > 0 && value % 10 == 0) {
          value /= 10;
          --digits;
        }
        if (digits > 0) {
          out += fmt::format("{:0{}}", value, digits);
        } else if (!out.empty() && out.back() == '.') {
          out.pop_back();  // "ss.FFF" prints "10" rather than "10." for a whole second
        }
        break;
      }
      case 'K':
        out += KindSuffix(*this);
        break;
    }
  }
  return out;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
  Reader in(text);
  int64_t year, month, day, hour = 0, minute = 0, second = 0, fraction = 0;
  if (!in.Digits(4, 4, year) || !in.Take('-') || !in.Digits(2, 2, month) || !in.Take('-') ||
      !in.Digits(2, 2, day)) {
    return std::nullopt;
  }
  std::optional<bool> utc;
  int64_t offset = 0;
  if (!in.AtEnd()) {
    if (!in.Take('T') && !in.Take(' ')) return std::nullopt;
    if (!in.Digits(2, 2, hour) || !in.Take(':') || !in.Digits(2, 2, minute) || !in.Take(':') ||
        !in.Digits(2, 2, second)) {
      return std::nullopt;
    }
    if (in.Take('.')) {
      int digits = 0;
      if (!in.Digits(1, 7, fraction, &digits)) return std::nullopt;
      fraction *= Pow10(7 - digits);
    }
    bool isUtc = false;
    if (in.Zone(isUtc, offset)) utc = isUtc;
    if (in.Bad() || !in.AtEnd()) return std::nullopt;
  }
  return Assemble(year, month, day, hour, minute, second, fraction, utc, offset);
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view pattern) {
  const std::vector<Token> tokens = Tokenize(pattern);
  Reader in(text);
  int64_t year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, fraction = 0;
  std::optional<bool> utc;
  int64_t offset = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    const int exact = t.count >= 2 ? t.count : 0;
    auto field = [&](int64_t& value) {
      return exact ? in.Digits(exact, exact, value) : in.Digits(1, 2, value);
    };
    bool ok = true;
    switch (t.spec) {
      case 0: {
        std::string_view lit = t.literal;
        // A '.' that only introduces optional F digits may be absent with them.
        const bool optionalDot =
            !lit.empty() && lit.back() == '.' && i + 1 < tokens.size() && tokens[i + 1].spec == 'F';
        if (optionalDot) lit.remove_suffix(1);
        ok = in.TakeText(lit);
        if (ok && optionalDot && !in.Take('.')) ++i;  // no digits follow either
        break;
      }
      case 'y':
        if (t.count <= 2) {
          ok = field(year);
          year += year <= 49 ? 2000 : 1900;  // two-digit years span 1950–2049
        } else {
          ok = in.Digits(4, 4, year);
        }
        break;
      case 'M':
        ok = field(month);
        break;
      case 'd':
        ok = field(day);
        break;
      case 'H':
        ok = field(hour);
        break;
      case 'm':
        ok = field(minute);
        break;
      case 's':
        ok = field(second);
        break;
      case 'f':
      case 'F': {
        int digits = 0;
        ok = in.Digits(t.spec == 'f' ? t.count : 0, t.count, fraction, &digits);
        fraction *= Pow10(7 - digits);
        break;
      }
      case 'K': {
        bool isUtc = false;
        if (in.Zone(isUtc, offset)) utc = isUtc;
        ok = !in.Bad();
        break;
      }
    }
    if (!ok) return std::nullopt;
  }
  if (!in.AtEnd()) return std::nullopt;
  return Assemble(year, month, day, hour, minute, second, fraction, utc, offset);
}

}  // namespace engine
