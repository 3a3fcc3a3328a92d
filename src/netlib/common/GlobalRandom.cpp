/*
 * Produces repeatable pseudo-random numbers from a seeded table of 55 values, each draw replacing
 * one entry with the difference of two. Integers, doubles and bytes are all scaled or masked from
 * that one draw, so the number and order of calls decide the sequence. The static functions
 * forward to a generator owned by the calling thread and adjust its bounds.
 */
#include "netlib/common/GlobalRandom.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Pallomir::Common {

namespace {

// The generator's arithmetic wraps at 32 bits; doing it in 64 bits and wrapping
// keeps it free of signed overflow.
int32_t Wrap(int64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}

int32_t ManagedThreadId() {
  static std::atomic<int32_t> next{1};
  // Numbers threads from 1 in the order they first call; the atomic increment keeps simultaneous
  // first calls distinct.
  thread_local int32_t id = next.fetch_add(1);
  return id;
}

int32_t TruncateToInt(double v) {
  if (std::isnan(v)) return 0;
  // Casting an out-of-range double to int is undefined, so such values are clamped first.
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace

using CustomRandom = GlobalRandom::CustomRandom;

CustomRandom::CustomRandom() : CustomRandom(GlobalRandom::TickCount()) {}

CustomRandom::CustomRandom(int32_t seed) {
  // The minimum int has no positive counterpart, so MBIG stands in. Seeds 5 and -5 give the same
  // sequence.
  int32_t sub = seed == std::numeric_limits<int32_t>::min() ? MBIG : (seed < 0 ? -seed : seed);
  int32_t mj = MSEED - sub;
  SeedArray[55] = mj;
  int32_t mk = 1;
  for (int i = 1; i < 55; ++i) {
    // 21 and 55 share no factor, so the slots 21, 42, 8 and so on cover 1 to 54 once each; index 0
    // stays unused.
    int ii = (21 * i) % 55;
    SeedArray[ii] = mk;
    mk = Wrap(int64_t{mj} - mk);
    if (mk < 0) mk = Wrap(int64_t{mk} + MBIG);
    mj = SeedArray[ii];
  }
  for (int k = 1; k < 5; ++k) {
    for (int i = 1; i < 56; ++i) {
      // Mixing works in place, so later entries use already changed ones; reordering the loop
      // would change every sequence.
      SeedArray[i] = Wrap(int64_t{SeedArray[i]} - SeedArray[1 + (i + 30) % 55]);
      if (SeedArray[i] < 0) SeedArray[i] = Wrap(int64_t{SeedArray[i]} + MBIG);
    }
  }
  inext = 0;
  inextp = 21;
}

int32_t CustomRandom::InternalSample() {
  int32_t locINext = inext + 1;
  int32_t locINextp = inextp + 1;
  if (locINext >= 56) locINext = 1;
  if (locINextp >= 56) locINextp = 1;
  int32_t r = Wrap(int64_t{SeedArray[locINext]} - SeedArray[locINextp]);
  // Keeps the result below MBIG, so that Sample() stays below 1.0.
  if (r == MBIG) --r;
  if (r < 0) r = Wrap(int64_t{r} + MBIG);
  SeedArray[locINext] = r;
  inext = locINext;
  inextp = locINextp;
  return r;
}

double CustomRandom::Sample() {
  return InternalSample() * (1.0 / MBIG);
}

double CustomRandom::GetSampleForLargeRange() {
  int32_t r = InternalSample();
  // The second draw only picks the sign. The sum then spans 0 to 4294967292, and the divisor keeps
  // the quotient below 1.
  bool negative = InternalSample() % 2 == 0;
  double d = negative ? -static_cast<double>(r) : static_cast<double>(r);
  d += 2147483646.0;
  d /= 4294967293.0;
  return d;
}

int32_t CustomRandom::Next() {
  return InternalSample();
}

int32_t CustomRandom::Next(int32_t maxValue) {
  if (maxValue < 0) throw std::out_of_range("maxValue");
  return static_cast<int32_t>(Sample() * maxValue);
}

int32_t CustomRandom::Next(int32_t minValue, int32_t maxValue) {
  if (maxValue < minValue) throw std::out_of_range("minValue");
  int64_t range = int64_t{maxValue} - minValue;
  // A wider range has more integers than one draw has values, so it takes two draws instead of
  // one.
  if (range <= std::numeric_limits<int32_t>::max()) {
    return static_cast<int32_t>(Sample() * static_cast<double>(range)) + minValue;
  }
  return static_cast<int32_t>(
      static_cast<int64_t>(GetSampleForLargeRange() * static_cast<double>(range)) + minValue);
}

double CustomRandom::NextDouble() {
  return Sample();
}

void CustomRandom::NextBytes(std::span<uint8_t> buffer) {
  for (auto& b : buffer) b = static_cast<uint8_t>(InternalSample() & 0xFF);
}

int32_t GlobalRandom::TickCount() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch())
                .count();
  return Wrap(ms);
}

CustomRandom& GlobalRandom::Local() {
  // The thread number separates generators created in the same millisecond.
  thread_local CustomRandom local(Wrap(int64_t{ManagedThreadId()} + int64_t{31} * TickCount()));
  return local;
}

int32_t GlobalRandom::Next() {
  return Local().Next();
}

int32_t GlobalRandom::Next(int32_t maxValue) {
  if (maxValue <= 0) return maxValue;
  return Local().Next(maxValue);
}

int32_t GlobalRandom::Next(int32_t minValue, int32_t maxValue) {
  if (minValue == maxValue) return minValue;
  // Lowering the start and adding 1 afterwards includes maxValue without computing maxValue + 1:
  // for 1 to 3, the draw from [0, 3) becomes 1 to 3.
  return Local().Next(Wrap(int64_t{minValue} - 1), maxValue) + 1;
}

double GlobalRandom::NextDouble(double minValue, double maxValue, int maxPlaces, int round) {
  if (minValue == maxValue) return minValue;
  double f = maxPlaces;
  // maxPlaces is a multiplier, not a digit count: 0.5 to 1.5 with 100 draws 50 to 150, and 57
  // becomes 0.57.
  double value = Next(TruncateToInt(f * minValue), TruncateToInt(f * maxValue)) / f;
  double power = std::pow(10.0, round);
  // `round` is the number of decimals kept: with 1, 0.57 becomes 0.6.
  return std::nearbyint(value * power) / power;
}

}  // namespace Pallomir::Common
