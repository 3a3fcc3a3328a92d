/*
 * Computes on decimal numbers held as a 96-bit integer, a sign and a power-of-ten scale, using
 * 128-bit integers where the operands allow it and four-limb 256-bit ones elsewhere. The public
 * operators mostly settle signs, argument checks and errors, then hand over to DecimalAccess,
 * which unpacks coefficients, aligns scales and packs the result. Wide sums and products end in
 * Finish, which rounds once, half to even, until the value fits; division produces its digits
 * itself, and parsing and float conversion build a coefficient directly. Only constant tables are
 * shared, so calls need no particular order.
 */
#include "core/Decimal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace game {

namespace {

__extension__ typedef unsigned __int128 u128;

// The largest coefficient. Code that may exceed it tests against this before packing, because Make
// cuts off higher bits silently.
constexpr u128 kMax96 = (static_cast<u128>(1) << 96) - 1;
// 2^96 / 10 rounded: what a coefficient that rounded up to 2^96 becomes one scale lower.
constexpr u128 kTenthOf2Pow96 = (static_cast<u128>(0x19999999u) << 64) | 0x999999999999999Aull;

// Stops at 10^19, the largest power of ten that fits 64 bits, which is why the helpers below work
// in chunks of at most 19 digits.
constexpr std::uint64_t kPow10U64[20] = {1ull,
                                         10ull,
                                         100ull,
                                         1000ull,
                                         10000ull,
                                         100000ull,
                                         1000000ull,
                                         10000000ull,
                                         100000000ull,
                                         1000000000ull,
                                         10000000000ull,
                                         100000000000ull,
                                         1000000000000ull,
                                         10000000000000ull,
                                         100000000000000ull,
                                         1000000000000000ull,
                                         10000000000000000ull,
                                         100000000000000000ull,
                                         1000000000000000000ull,
                                         10000000000000000000ull};

// Exact up to n = 38; a larger power would wrap. The callers stay at 28 or below.
constexpr u128 Pow10U128(int n) {
  u128 r = 1;
  for (int i = 0; i < n; ++i) r *= 10;
  return r;
}

// The nearest doubles to 10^n, written as literals: computing them by repeated multiplication
// would drift past 10^22 and change which float conversions round up.
constexpr double kPow10Double[29] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                     1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19,
                                     1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28};

// Wide enough for aligned sums (190 bits), full products (192 bits) and scaled comparisons.
struct U256 {
  // Least significant limb first: the value is the sum of w[i] * 2^(64 * i).
  std::uint64_t w[4] = {0, 0, 0, 0};
};

U256 Make256(u128 v) {
  U256 r;
  r.w[0] = static_cast<std::uint64_t>(v);
  r.w[1] = static_cast<std::uint64_t>(v >> 64);
  return r;
}

u128 Low128(const U256& a) {
  return (static_cast<u128>(a.w[1]) << 64) | a.w[0];
}

bool Fits96(const U256& a) {
  return a.w[3] == 0 && a.w[2] == 0 && (a.w[1] >> 32) == 0;
}

// Position of the highest set bit plus one, and 0 for zero, so BitLength(n) - 1 is a valid first
// bit only for a nonzero value.
int BitLength(const U256& a) {
  for (int i = 3; i >= 0; --i) {
    if (a.w[i] != 0) return 64 * i + 64 - std::countl_zero(a.w[i]);
  }
  return 0;
}

int Compare256(const U256& a, const U256& b) {
  for (int i = 3; i >= 0; --i) {
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
  }
  return 0;
}

// A carry out of the top limb is dropped, so callers must keep the sum below 2^256.
void Add256(U256& a, const U256& b) {
  u128 carry = 0;
  for (int i = 0; i < 4; ++i) {
    u128 s = static_cast<u128>(a.w[i]) + b.w[i] + carry;
    a.w[i] = static_cast<std::uint64_t>(s);
    carry = s >> 64;
  }
}

// a - b for a >= b.
void Sub256(U256& a, const U256& b) {
  std::uint64_t borrow = 0;
  for (int i = 0; i < 4; ++i) {
    // When b's limb is all ones and a borrow comes in, bi wraps to 0. The bi < borrow test catches
    // that and passes the borrow on, which comparing a.w[i] with bi alone would miss.
    std::uint64_t bi = b.w[i] + borrow;
    std::uint64_t nextBorrow = (bi < borrow) || (a.w[i] < bi) ? 1 : 0;
    a.w[i] -= bi;
    borrow = nextBorrow;
  }
}

void Increment256(U256& a) {
  for (int i = 0; i < 4; ++i) {
    // A limb that becomes 0 has wrapped, so the carry moves on to the next one; any other result
    // ends it.
    if (++a.w[i] != 0) return;
  }
}

// Multiplies in place, limb by limb. Each product plus carry fits 128 bits, but a carry out of the
// top limb is lost, so the product must stay below 2^256.
void MulSmall(U256& a, std::uint64_t m) {
  u128 carry = 0;
  for (int i = 0; i < 4; ++i) {
    u128 p = static_cast<u128>(a.w[i]) * m + carry;
    a.w[i] = static_cast<std::uint64_t>(p);
    carry = p >> 64;
  }
}

// Divides in place and returns the remainder. Limbs go from the top down, as in long division, and
// since rem stays below d each partial quotient fits one limb. d must not be zero.
std::uint64_t DivSmall(U256& a, std::uint64_t d) {
  int top = 3;
  while (top > 0 && a.w[top] == 0) --top;
  if (top == 0) {
    std::uint64_t rem = a.w[0] % d;
    a.w[0] /= d;
    return rem;
  }
  u128 rem = 0;
  for (int i = top; i >= 0; --i) {
    u128 cur = (rem << 64) | a.w[i];
    a.w[i] = static_cast<std::uint64_t>(cur / d);
    rem = cur % d;
  }
  return static_cast<std::uint64_t>(rem);
}

// Splits the power into 64-bit factors: 10^28 is applied as 10^19 and then 10^9. A zero or
// negative n leaves the value as it is.
void MulPow10(U256& a, int n) {
  while (n >= 19) {
    MulSmall(a, kPow10U64[19]);
    n -= 19;
  }
  if (n > 0) MulSmall(a, kPow10U64[n]);
}

// Schoolbook product of 64-bit halves: a0*b0 stays in place, the two cross products move up one
// limb and a1*b1 moves up two.
U256 Mul128(u128 a, u128 b) {
  std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
  std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
  U256 r = Make256(static_cast<u128>(a0) * b0);
  U256 mid1 = Make256(static_cast<u128>(a0) * b1);
  U256 mid2 = Make256(static_cast<u128>(a1) * b0);
  for (U256* m : {&mid1, &mid2}) {
    // The limbs are moved from the top down so that each is read before it is overwritten.
    m->w[3] = 0;
    m->w[2] = m->w[1];
    m->w[1] = m->w[0];
    m->w[0] = 0;
    Add256(r, *m);
  }
  U256 high = Make256(static_cast<u128>(a1) * b1);
  high.w[3] = high.w[1];
  high.w[2] = high.w[0];
  high.w[1] = high.w[0] = 0;
  Add256(r, high);
  return r;
}

// v / 10^k, halves to even.
U256 DivPow10HalfEven(U256 v, int k) {
  if (k == 0) return v;
  // The first k - 1 digits are dropped in chunks and only their being nonzero is remembered; the
  // last dropped digit then decides the rounding. With k = 3, 2500 leaves 2, digit 5 and no
  // sticky, so the even 2 stays, while 2501 sets sticky and gives 3.
  bool sticky = false;
  int n = k - 1;
  while (n > 0) {
    int chunk = std::min(n, 19);
    if (DivSmall(v, kPow10U64[chunk]) != 0) sticky = true;
    n -= chunk;
  }
  std::uint64_t digit = DivSmall(v, 10);
  if (digit > 5 || (digit == 5 && (sticky || (v.w[0] & 1) != 0))) Increment256(v);
  return v;
}

// Quotient and remainder of a wide value by a divisor below 2^96.
u128 DivMod256(const U256& n, u128 d, U256& q) {
  q = U256{};
  // A one-limb divisor takes the quick route; a wider one needs the bit-by-bit division below.
  if ((d >> 64) == 0) {
    q = n;
    return DivSmall(q, static_cast<std::uint64_t>(d));
  }
  u128 rem = 0;
  for (int bit = BitLength(n) - 1; bit >= 0; --bit) {
    // Brings down the next bit. rem was below d, itself below 2^96, so the shift cannot overflow
    // 128 bits.
    rem = (rem << 1) | ((n.w[bit / 64] >> (bit % 64)) & 1);
    if (rem >= d) {
      rem -= d;
      q.w[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
  }
  return rem;
}

std::string DigitsOf(u128 v) {
  char buf[40];
  int i = 40;
  // Runs at least once so that zero yields "0". The digits are written from the back of the
  // buffer, and 40 places hold the 39 digits of the largest u128.
  do {
    buf[--i] = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  } while (v != 0);
  return std::string(buf + i, buf + 40);
}

}  // namespace

// Reaches the private representation from the helpers above without widening the header.
struct DecimalAccess {
  static u128 Coef(const Decimal& d) { return (static_cast<u128>(d.hi_) << 64) | d.lo_; }

  // Packs without checking: the caller must have brought coef under 2^96 and scale into 0..28.
  // Zero may carry a negative sign, which comparison and printing ignore.
  static Decimal Make(u128 coef, int scale, bool negative) {
    Decimal d;
    d.lo_ = static_cast<std::uint64_t>(coef);
    d.hi_ = static_cast<std::uint32_t>(coef >> 64);
    d.scale_ = static_cast<std::uint8_t>(scale);
    d.negative_ = negative;
    return d;
  }

  // An exact wide result at `scale`, rounded half to even to the fewest dropped digits that
  // bring it into 96 bits and the scale into 0..28.
  static Decimal Finish(const U256& r, int scale, bool negative) {
    // Digits beyond the largest scale must go even if the coefficient fits: a product at scale 56
    // starts with k = 28.
    int k = scale > Decimal::kMaxScale ? scale - Decimal::kMaxScale : 0;
    if (!Fits96(r)) {
      // A lower bound on the digits to drop (77/256 is just under log10 2).
      int estimate = (BitLength(r) - 97) * 77 / 256;
      k = std::max(k, estimate);
    }
    // Each pass divides the exact r again, not the previous q, so the result is rounded only once.
    // A quotient that rounds up to 2^96 fails the test and loses one more digit.
    for (;; ++k) {
      U256 q = DivPow10HalfEven(r, k);
      if (Fits96(q)) {
        // A negative scale would mean that digits of the integer part were dropped, so the value
        // is too large.
        if (scale - k < 0) throw DecimalOverflowError();
        return Make(Low128(q), scale - k, negative);
      }
    }
  }

  // Ignores signs. 1.5 at power 3 against 1500 at power 0 has exponents 2 and 0, so 15 is
  // multiplied by 100 and the two tie. Powers up to 12 and scales up to 28 shift by at most 10^40,
  // which keeps a 96-bit coefficient within 256 bits.
  static int CompareMagnitude(const Decimal& a, int powA, const Decimal& b, int powB) {
    // Exponents of ten of each coefficient's unit; bring both to the smaller one.
    int ea = powA - a.scale_;
    int eb = powB - b.scale_;
    int e = std::min(ea, eb);
    if (ea == eb) {
      u128 ca = Coef(a), cb = Coef(b);
      return ca == cb ? 0 : (ca < cb ? -1 : 1);
    }
    U256 wa = Make256(Coef(a));
    U256 wb = Make256(Coef(b));
    MulPow10(wa, ea - e);
    MulPow10(wb, eb - e);
    return Compare256(wa, wb);
  }

  // Adds a and b with b's sign replaced by bNegative, which lets subtraction share this code.
  // Equal signs add magnitudes; otherwise the smaller magnitude is taken from the larger, whose
  // sign the result keeps. The result starts at the larger scale, and Finish lowers it only if the
  // coefficient does not fit.
  static Decimal AddSigned(const Decimal& a, const Decimal& b, bool bNegative) {
    int scale = std::max<int>(a.scale_, b.scale_);
    if (a.scale_ == b.scale_) {
      // Common case: no alignment, and the sum of two 96-bit values fits 128 bits.
      u128 ca = Coef(a), cb = Coef(b);
      if (a.negative_ == bNegative) {
        u128 s = ca + cb;
        if (s <= kMax96) return Make(s, scale, a.negative_);
        return Finish(Make256(s), scale, a.negative_);
      }
      if (ca >= cb) return Make(ca - cb, scale, a.negative_);
      return Make(cb - ca, scale, bNegative);
    }
    U256 wa = Make256(Coef(a));
    U256 wb = Make256(Coef(b));
    MulPow10(wa, scale - a.scale_);
    MulPow10(wb, scale - b.scale_);
    if (a.negative_ == bNegative) {
      Add256(wa, wb);
      return Finish(wa, scale, a.negative_);
    }
    if (Compare256(wa, wb) >= 0) {
      Sub256(wa, wb);
      return Finish(wa, scale, a.negative_);
    }
    Sub256(wb, wa);
    return Finish(wb, scale, bNegative);
  }

  // The first two modes differ only on exact halves. Floor and Ceiling depend on the sign, because
  // RoundTo works on the magnitude.
  enum class RoundKind { ToEven, AwayFromZero, TowardZero, Floor, Ceiling };

  static Decimal RoundTo(const Decimal& d, int decimals, RoundKind kind) {
    if (d.scale_ <= decimals) return d;
    u128 p = Pow10U128(d.scale_ - decimals);
    u128 c = Coef(d);
    u128 q, r;
    // Uses 64-bit division when both numbers fit, with the same result as the 128-bit branch.
    if ((c >> 64) == 0 && (p >> 64) == 0) {
      q = static_cast<std::uint64_t>(c) / static_cast<std::uint64_t>(p);
      r = static_cast<std::uint64_t>(c) % static_cast<std::uint64_t>(p);
    } else {
      q = c / p;
      r = c % p;
    }
    bool up = false;
    if (r != 0) {
      switch (kind) {
        case RoundKind::ToEven:
          up = 2 * r > p || (2 * r == p && (q & 1) != 0);
          break;
        case RoundKind::AwayFromZero:
          up = 2 * r >= p;
          break;
        case RoundKind::TowardZero:
          break;
        case RoundKind::Floor:
          // Rounding a negative value down makes its magnitude larger: -1.2 gives q = 1 with a
          // remainder and becomes -2.
          up = d.negative_;
          break;
        case RoundKind::Ceiling:
          up = !d.negative_;
          break;
      }
    }
    // The increment cannot pass 96 bits, since at least one digit was dropped and q is at most a
    // tenth of the largest coefficient.
    return Make(q + (up ? 1 : 0), decimals, d.negative_);
  }

  // The binary-float conversions: scale the value to an integer of `digits` significant
  // digits in double arithmetic, round half to even, then drop trailing zeros of the scale.
  template <int Digits>
  static Decimal FromBinary(double dbl, int binaryExponent, bool negative) {
    // The value lies below 2^binaryExponent, so here it is under half of 10^-28 and rounds to
    // zero. Infinity and NaN have the top exponent and end in the overflow error on the next line.
    if (binaryExponent < -94) return Decimal();
    if (binaryExponent > 96) throw DecimalOverflowError();
    constexpr double kLow = static_cast<double>(kPow10U64[Digits - 1]);
    constexpr double kHigh = static_cast<double>(kPow10U64[Digits]);
    // 19728 / 65536 approximates log10 2; the shift floors like the scaled estimate it is.
    int power = (Digits - 1) - ((binaryExponent * 19728) >> 16);
    if (power >= 0) {
      if (power > Decimal::kMaxScale) power = Decimal::kMaxScale;
      dbl *= kPow10Double[power];
    } else if (power != -1 || dbl >= kHigh) {
      // The estimate can be one too high: 9000000 with 7 digits gives power -1 though it already
      // has 7 digits, so the last branch keeps it unscaled.
      dbl /= kPow10Double[-power];
    } else {
      power = 0;
    }
    // Corrects an estimate one too low: 8 with 7 digits gets power 5 and becomes 800000, so it is
    // scaled once more to 8000000 at power 6.
    if (dbl < kLow && power < Decimal::kMaxScale) {
      dbl *= 10;
      ++power;
    }
    std::uint64_t mant = static_cast<std::uint64_t>(static_cast<long long>(dbl));
    double frac = dbl - static_cast<double>(static_cast<long long>(mant));
    if (frac > 0.5 || (frac == 0.5 && (mant & 1) != 0)) ++mant;
    if (mant == 0) return Decimal();
    // A negative power means zeros left of the point; they go into the coefficient because a scale
    // cannot be negative.
    if (power < 0) {
      return Make(static_cast<u128>(mant) * Pow10U128(-power), 0, negative);
    }
    // 1.1f arrives as 1100000 at power 6 and is stripped to 11 at power 1. Stopping at power 0
    // keeps the scale valid.
    int strip = std::min(power, Digits - 1);
    while (strip > 0 && mant % 10 == 0) {
      mant /= 10;
      --power;
      --strip;
    }
    return Make(mant, power, negative);
  }

  // Lets Parse and TryParse share one scanner, the first turning failures into exceptions and the
  // second into an empty optional.
  enum class ParseStatus { Ok, Format, Overflow };

  // Reads the text in one pass and writes out only on Ok. Blanks, exponents and group separators
  // are Format errors, as is text without a digit.
  static ParseStatus ParseText(std::string_view text, Decimal& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negative = text[i] == '-';
      ++i;
    }
    u128 coef = 0;
    int scale = 0;
    bool anyDigit = false, point = false, full = false, sticky = false, overflow = false;
    int roundDigit = 0;
    for (; i < text.size(); ++i) {
      char c = text[i];
      if (c == '.') {
        if (point) return ParseStatus::Format;
        point = true;
        continue;
      }
      if (c < '0' || c > '9') return ParseStatus::Format;
      anyDigit = true;
      int digit = c - '0';
      if (!point) {
        // Scanning goes on after an overflow so that a bad character further on is still reported
        // as Format.
        if (overflow) continue;
        u128 next = coef * 10 + static_cast<unsigned>(digit);
        if (next > kMax96) {
          overflow = true;
        } else {
          coef = next;
        }
      } else if (!full) {
        u128 next = coef * 10 + static_cast<unsigned>(digit);
        if (scale < Decimal::kMaxScale && next <= kMax96) {
          coef = next;
          ++scale;
        } else {
          // From the first fraction digit that does not fit, none is taken in, even one that would
          // fit again. That digit decides the rounding and later nonzero ones only break a tie.
          full = true;
          roundDigit = digit;
        }
      } else if (digit != 0) {
        sticky = true;
      }
    }
    if (!anyDigit) return ParseStatus::Format;
    if (overflow) return ParseStatus::Overflow;
    if (roundDigit > 5 || (roundDigit == 5 && (sticky || (coef & 1) != 0))) {
      // 79228162514264337593543950335.5 ends in an odd digit, so the half rounds up to 2^96; at
      // scale 0 no decimal is left to give up and it overflows.
      if (++coef > kMax96) {
        coef = kTenthOf2Pow96;
        if (--scale < 0) return ParseStatus::Overflow;
      }
    }
    out = Make(coef, scale, negative);
    return ParseStatus::Ok;
  }
};

// Negates in unsigned arithmetic because the lowest long long has no positive counterpart.
Decimal::Decimal(long long value) {
  negative_ = value < 0;
  std::uint64_t magnitude =
      negative_ ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  lo_ = magnitude;
}

Decimal Decimal::FromParts(std::uint64_t lo, std::uint32_t hi, bool negative, int scale) {
  if (scale < 0 || scale > kMaxScale) throw std::out_of_range("Decimal scale out of range");
  return DecimalAccess::Make((static_cast<u128>(hi) << 64) | lo, scale, negative);
}

Decimal Decimal::FromFloat(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  // Taking off 126, one less than the format's bias of 127, puts the value in [2^(exponent-1),
  // 2^exponent): 1.0f gives 1. FromDouble does the same with 1022.
  int exponent = static_cast<int>((bits >> 23) & 0xFF) - 126;
  bool negative = (bits >> 31) != 0;
  return DecimalAccess::FromBinary<7>(std::fabs(static_cast<double>(value)), exponent, negative);
}

Decimal Decimal::FromDouble(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1022;
  bool negative = (bits >> 63) != 0;
  return DecimalAccess::FromBinary<15>(std::fabs(value), exponent, negative);
}

Decimal Decimal::Parse(std::string_view text) {
  Decimal d;
  switch (DecimalAccess::ParseText(text, d)) {
    case DecimalAccess::ParseStatus::Ok:
      return d;
    case DecimalAccess::ParseStatus::Overflow:
      throw DecimalOverflowError();
    case DecimalAccess::ParseStatus::Format:
      break;
  }
  throw DecimalFormatError();
}

std::optional<Decimal> Decimal::TryParse(std::string_view text) {
  Decimal d;
  if (DecimalAccess::ParseText(text, d) != DecimalAccess::ParseStatus::Ok) return std::nullopt;
  return d;
}

double Decimal::ToDouble() const {
  // Same steps as the platform's conversion, so ratios shown as floats agree with it.
  constexpr double kTwoPow64 = 18446744073709551616.0;
  double dbl =
      (static_cast<double>(lo_) + static_cast<double>(hi_) * kTwoPow64) / kPow10Double[scale_];
  return negative_ ? -dbl : dbl;
}

float Decimal::ToFloat() const {
  // Goes through double, so the value is rounded there first and then again to float.
  return static_cast<float>(ToDouble());
}

Decimal Decimal::operator-() const {
  Decimal d = *this;
  d.negative_ = !d.negative_;
  return d;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  return DecimalAccess::AddSigned(a, b, b.negative_);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
  // Subtracts by adding b with its sign flipped.
  return DecimalAccess::AddSigned(a, b, !b.negative_);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
  bool negative = a.negative_ != b.negative_;
  int scale = a.scale_ + b.scale_;
  u128 ca = DecimalAccess::Coef(a), cb = DecimalAccess::Coef(b);
  // Two 64-bit coefficients multiply exactly in 128 bits; if that product or its scale is too
  // large, the wide path below repeats the work and rounds.
  if ((ca >> 64) == 0 && (cb >> 64) == 0) {
    u128 p = ca * cb;
    if (p <= kMax96 && scale <= Decimal::kMaxScale) return DecimalAccess::Make(p, scale, negative);
  }
  return DecimalAccess::Finish(Mul128(ca, cb), scale, negative);
}

Decimal operator/(const Decimal& a, const Decimal& b) {
  if (b.IsZero()) throw DivideByZeroError();
  bool negative = a.negative_ != b.negative_;
  int natural = a.scale_ - b.scale_;
  int start = std::max(natural, 0);
  u128 ca = DecimalAccess::Coef(a), cb = DecimalAccess::Coef(b);
  // Keeps the scale of the operands: 0.00 / 5 is 0.00.
  if (ca == 0) return DecimalAccess::Make(0, start, negative);

  U256 n = Make256(ca);
  // When b has more decimals than a, the dividend is scaled up so that the integer quotient lands
  // at scale 0.
  MulPow10(n, start - natural);
  U256 wq;
  u128 r = DivMod256(n, cb, wq);
  // Only a scaled-up dividend can get here, and its quotient is at scale 0, so there are no
  // decimals to round away.
  if (!Fits96(wq)) throw DecimalOverflowError();
  u128 q = Low128(wq);
  int scale = start;
  if (r == 0) return DecimalAccess::Make(q, scale, negative);

  // Inexact at the natural scale: take as many more digits as the coefficient holds.
  if ((cb >> 60) == 0) {
    // The usual small divisors (1000, a price factor) keep the remainder in 64 bits.
    std::uint64_t d64 = static_cast<std::uint64_t>(cb), r64 = static_cast<std::uint64_t>(r);
    // Long division, one decimal per step: 1500 / 1000 starts with q = 1 and remainder 500, then
    // takes digit 5 and ends as 15 at scale 1. The divisor is below 2^60, so ten times the
    // remainder fits 64 bits.
    while (r64 != 0 && scale < Decimal::kMaxScale) {
      std::uint64_t r10 = r64 * 10;
      std::uint64_t digit = r10 / d64;
      u128 next = q * 10 + digit;
      if (next > kMax96) break;
      q = next;
      r64 = r10 - digit * d64;
      ++scale;
    }
    r = r64;
  }
  // The same steps for wide divisors. After the loop above it adds nothing, since that one stops
  // on the same conditions.
  while (r != 0 && scale < Decimal::kMaxScale) {
    u128 r10 = r * 10;
    u128 digit = r10 / cb;
    u128 next = q * 10 + digit;
    if (next > kMax96) break;
    q = next;
    r = r10 - digit * cb;
    ++scale;
  }
  if (r != 0) {
    // Comparing twice the remainder with the divisor tells whether the rest is above, below or
    // exactly half.
    u128 twice = r * 2;
    if (twice > cb || (twice == cb && (q & 1) != 0)) {
      if (++q > kMax96) {
        q = kTenthOf2Pow96;
        if (--scale < 0) throw DecimalOverflowError();
      }
    }
    // Rounding up can leave zeros at the end; they are removed, but not below the scale the
    // division started from.
    while (scale > start && q % 10 == 0) {
      q /= 10;
      --scale;
    }
  }
  return DecimalAccess::Make(q, scale, negative);
}

int Decimal::Compare(const Decimal& a, const Decimal& b) {
  return CompareScaled(a, 0, b, 0);
}

// Signs settle most mixed cases first, with both zeros counted as equal, so only nonzero values of
// the same sign reach the magnitude comparison. For negatives the larger magnitude is the smaller
// value, hence the flip.
int Decimal::CompareScaled(const Decimal& a, int powA, const Decimal& b, int powB) {
  if (powA < 0 || powA > 12 || powB < 0 || powB > 12) {
    throw std::out_of_range("Decimal::CompareScaled power out of range");
  }
  int signA = a.IsZero() ? 0 : (a.negative_ ? -1 : 1);
  int signB = b.IsZero() ? 0 : (b.negative_ ? -1 : 1);
  if (signA != signB) return signA < signB ? -1 : 1;
  if (signA == 0) return 0;
  int magnitude = DecimalAccess::CompareMagnitude(a, powA, b, powB);
  return signA < 0 ? -magnitude : magnitude;
}

Decimal Decimal::Round(const Decimal& d, int decimals, MidpointRounding mode) {
  if (decimals < 0 || decimals > kMaxScale) throw std::out_of_range("Decimal::Round decimals");
  return DecimalAccess::RoundTo(d, decimals,
                                mode == MidpointRounding::ToEven
                                    ? DecimalAccess::RoundKind::ToEven
                                    : DecimalAccess::RoundKind::AwayFromZero);
}

Decimal Decimal::Floor(const Decimal& d) {
  return DecimalAccess::RoundTo(d, 0, DecimalAccess::RoundKind::Floor);
}

Decimal Decimal::Ceiling(const Decimal& d) {
  return DecimalAccess::RoundTo(d, 0, DecimalAccess::RoundKind::Ceiling);
}

Decimal Decimal::Truncate(const Decimal& d) {
  return DecimalAccess::RoundTo(d, 0, DecimalAccess::RoundKind::TowardZero);
}

std::string Decimal::ToString() const {
  std::string digits = DigitsOf(DecimalAccess::Coef(*this));
  if (scale_ > 0) {
    if (static_cast<int>(digits.size()) <= scale_) {
      // Pads so that one digit stands before the point: coefficient 5 at scale 3 becomes 0005 and
      // then 0.005.
      digits.insert(0, static_cast<std::size_t>(scale_ + 1) - digits.size(), '0');
    }
    digits.insert(digits.size() - scale_, 1, '.');
  }
  // A zero prints unsigned whatever its sign bit.
  if (negative_ && !IsZero()) digits.insert(0, 1, '-');
  return digits;
}

// Rounds only when there are too many decimals, then fills up with zeros: 0.125 to 2 decimals is
// 0.13, and 1.5 to 3 is 1.500.
std::string Decimal::ToFixed(int decimals) const {
  if (decimals < 0 || decimals > 99) throw std::out_of_range("Decimal::ToFixed decimals");
  Decimal r = scale_ > decimals
                  ? DecimalAccess::RoundTo(*this, decimals, DecimalAccess::RoundKind::AwayFromZero)
                  : *this;
  std::string text = r.ToString();
  if (decimals > 0) {
    // ToString writes no point at scale 0, so it is added here before the zeros.
    if (r.scale_ == 0) text += '.';
    text.append(static_cast<std::size_t>(decimals - r.scale_), '0');
  }
  return text;
}

}  // namespace game
