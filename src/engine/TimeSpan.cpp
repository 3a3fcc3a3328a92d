/*
 * Builds, combines, prints and parses durations held as one signed 64-bit tick count. Integer
 * components are summed in a coarser unit and range-checked before scaling to ticks, while
 * fractional inputs go through one rounding helper. Printing and parsing both work on an unsigned
 * magnitude with a separate sign, because the most negative value has no positive counterpart in
 * int64. The parsing entry points share one routine and differ only in how they report failure.
 */
#include "engine/TimeSpan.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Largest whole totals that can still be multiplied into ticks without overflowing; the
// constructors apply them to both signs.
constexpr int64_t kMaxSeconds = INT64_MAX / TimeSpan::TicksPerSecond;
constexpr int64_t kMaxMilliseconds = INT64_MAX / TimeSpan::TicksPerMillisecond;

[[noreturn]] void ThrowOverflow() {
  throw std::overflow_error("TimeSpan overflowed");
}

// Turns a fractional amount of some unit into ticks: 1.5 with 10000 ticks per unit gives 15000.
TimeSpan Interval(double value, int64_t ticksPerUnit) {
  if (std::isnan(value)) throw std::invalid_argument("TimeSpan value is NaN");
  const double ticks = std::round(value * static_cast<double>(ticksPerUnit));
  constexpr double kTwo63 = 9223372036854775808.0;
  // Infinities fail here too. Exactly -2^63 passes, since it is representable and equals MinValue.
  // The check must come before the cast, which is undefined for a double outside the int64 range.
  if (!(ticks <= kTwo63) || ticks < -kTwo63) ThrowOverflow();
  // INT64_MAX is not a double; the nearest one, 2^63, stands for it.
  if (ticks == kTwo63) return TimeSpan::MaxValue;
  return TimeSpan(static_cast<int64_t>(ticks));
}

// A forward-only reader over the text for TryParse. It holds a view, so the text must outlive it.
// A failed Take consumes nothing, which lets the parser try one separator after another; a failed
// Number may already have moved past some digits.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ == text_.size(); }
  bool Take(char c) {
    if (AtEnd() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  // Reads 1..maxDigits decimal digits; more digits than that is a format error.
  bool Number(int maxDigits, uint64_t& value, int* digitsRead = nullptr) {
    value = 0;
    int digits = 0;
    while (!AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      // The digit limit also keeps the value far below uint64 overflow for the widths used here.
      if (++digits > maxDigits) return false;
      value = value * 10 + static_cast<uint64_t>(text_[pos_] - '0');
      ++pos_;
    }
    if (digitsRead) *digitsRead = digits;
    return digits > 0;
  }
  void SkipSpaces() {
    while (!AtEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) {
  // Widening before multiplying keeps large int components from overflowing. Components may have
  // mixed signs: 1 hour and -30 minutes make 1800 seconds.
  const int64_t total = int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds;
  if (total > kMaxSeconds || total < -kMaxSeconds) {
    throw std::out_of_range("TimeSpan too long");
  }
  ticks_ = total * TicksPerSecond;
}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
  const int64_t total =
      (int64_t{days} * 86400 + int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds) * 1000 +
      milliseconds;
  if (total > kMaxMilliseconds || total < -kMaxMilliseconds) {
    throw std::out_of_range("TimeSpan too long");
  }
  ticks_ = total * TicksPerMillisecond;
}

TimeSpan TimeSpan::FromMilliseconds(double value) {
  return Interval(value, TicksPerMillisecond);
}
TimeSpan TimeSpan::FromSeconds(double value) {
  return Interval(value, TicksPerSecond);
}
TimeSpan TimeSpan::FromMinutes(double value) {
  return Interval(value, TicksPerMinute);
}
TimeSpan TimeSpan::FromHours(double value) {
  return Interval(value, TicksPerHour);
}
TimeSpan TimeSpan::FromDays(double value) {
  return Interval(value, TicksPerDay);
}

TimeSpan TimeSpan::Duration() const {
  // Negating INT64_MIN would overflow, as its magnitude is one more than INT64_MAX.
  if (ticks_ == INT64_MIN) ThrowOverflow();
  return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::operator-() const {
  if (ticks_ == INT64_MIN) ThrowOverflow();
  return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
  int64_t sum;
  if (__builtin_add_overflow(ticks_, other.ticks_, &sum)) ThrowOverflow();
  return TimeSpan(sum);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
  int64_t diff;
  if (__builtin_sub_overflow(ticks_, other.ticks_, &diff)) ThrowOverflow();
  return TimeSpan(diff);
}

std::string TimeSpan::ToString() const {
  // Work on the unsigned magnitude so MinValue prints instead of overflowing.
  const uint64_t mag =
      ticks_ < 0 ? uint64_t{0} - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
  const uint64_t days = mag / TicksPerDay;
  // Dividing first and then taking the remainder drops the whole days: 26 hours leaves 2 here and
  // 1 in days.
  const uint64_t hours = mag / TicksPerHour % 24;
  const uint64_t minutes = mag / TicksPerMinute % 60;
  const uint64_t seconds = mag / TicksPerSecond % 60;
  const uint64_t fraction = mag % TicksPerSecond;
  std::string out = ticks_ < 0 ? "-" : "";
  if (days != 0) out += fmt::format("{}.", days);
  out += fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
  // Seven digits keep the leading zeros, so a single tick prints as .0000001 and half a second as
  // .5000000.
  if (fraction != 0) out += fmt::format(".{:07}", fraction);
  return out;
}

// Leaves the result untouched unless the whole text is valid. Spaces and tabs are accepted around
// the value, but not between the minus sign and the digits.
bool TimeSpan::TryParse(std::string_view text, TimeSpan& result) {
  Cursor in(text);
  in.SkipSpaces();
  const bool negative = in.Take('-');
  uint64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
  uint64_t first;
  // The first number is days or hours depending on what follows: "5" is five days, "5:30" is five
  // and a half hours, and "5.06:30" is five days, six hours and thirty minutes. It may have eight
  // digits; the range checks come later.
  if (!in.Number(8, first)) return false;
  bool hasTime = true;
  if (in.Take('.')) {
    days = first;
    if (!in.Number(2, hours)) return false;
    if (!in.Take(':')) return false;
  } else if (in.Take(':')) {
    hours = first;
  } else {
    days = first;
    hasTime = false;
  }
  if (hasTime) {
    if (!in.Number(2, minutes)) return false;
    if (in.Take(':')) {
      if (!in.Number(2, seconds)) return false;
      if (in.Take('.')) {
        int digits = 0;
        if (!in.Number(7, fraction, &digits)) return false;
        // Scales a short fraction up to ticks: ".5" is read as 5 and multiplied by ten six times,
        // giving 5000000.
        for (int i = digits; i < 7; ++i) fraction *= 10;
      }
    }
  }
  in.SkipSpaces();
  if (!in.AtEnd()) return false;
  if (hours > 23 || minutes > 59 || seconds > 59) return false;
  // Bounding the days first keeps the unsigned sum below from wrapping, so the comparison with the
  // limit can be relied on.
  constexpr uint64_t kMaxDays = INT64_MAX / TicksPerDay;
  if (days > kMaxDays) return false;
  const uint64_t mag = days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                       seconds * TicksPerSecond + fraction;
  // The negative side reaches one tick further, which lets the printed form of MinValue be read
  // back.
  const uint64_t limit = negative ? uint64_t{1} << 63 : static_cast<uint64_t>(INT64_MAX);
  if (mag > limit) return false;
  result = TimeSpan(negative ? static_cast<int64_t>(uint64_t{0} - mag) : static_cast<int64_t>(mag));
  return true;
}

std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
  TimeSpan result;
  if (!TryParse(text, result)) return std::nullopt;
  return result;
}

TimeSpan TimeSpan::Parse(std::string_view text) {
  TimeSpan result;
  if (!TryParse(text, result)) {
    throw std::runtime_error(fmt::format("Bad TimeSpan text: \"{}\"", text));
  }
  return result;
}

}  // namespace engine
