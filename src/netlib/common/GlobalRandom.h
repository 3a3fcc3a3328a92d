#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace Pallomir::Common {

// Per-thread random numbers. Each thread gets its own CustomRandom on first use,
// so no lock is taken.
class GlobalRandom {
 public:
  // The subtractive generator; given one seed it yields the same sequence on
  // every platform, which the server side relies on.
  class CustomRandom {
   public:
    static constexpr int32_t MBIG = 2147483647;
    static constexpr int32_t MSEED = 161803398;
    static constexpr int32_t MZ = 0;

    CustomRandom();  // seeded with the millisecond tick count
    explicit CustomRandom(int32_t seed);

    int32_t Next();
    // Throw std::out_of_range naming "maxValue" or "minValue".
    int32_t Next(int32_t maxValue);
    int32_t Next(int32_t minValue, int32_t maxValue);
    double NextDouble();
    void NextBytes(std::span<uint8_t> buffer);

   private:
    int32_t InternalSample();
    double Sample();
    double GetSampleForLargeRange();

    int32_t inext = 0;
    int32_t inextp = 0;
    std::array<int32_t, 56> SeedArray{};
  };

  static int32_t Next();
  // maxValue itself when it is 0 or less, else [0, maxValue).
  static int32_t Next(int32_t maxValue);
  static int32_t NextForIndex(int32_t maxValue) { return Next(maxValue); }
  // Both ends included; minValue when they are equal.
  static int32_t Next(int32_t minValue, int32_t maxValue);
  static double NextDouble(double minValue, double maxValue, int maxPlaces, int round);

  // This thread's generator.
  static CustomRandom& Local();

  // The millisecond tick count, wrapped to 32 bits.
  static int32_t TickCount();
};

}  // namespace Pallomir::Common
