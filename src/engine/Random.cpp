#include "engine/Random.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

constexpr uint32_t kValueSteps = (1u << 24) - 1;  // every step is exact in a float

}  // namespace

void Random::Seed(uint64_t seed) {
  // splitmix64 never yields an all-zero xoshiro state, whatever the seed.
  for (uint64_t& word : state_) word = SplitMix64(seed);
}

uint64_t Random::Next() {
  const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

bool Random::TakeScripted(double& value) {
  if (scripted_.empty()) return false;
  value = scripted_.front();
  scripted_.pop_front();
  return true;
}

void Random::Script(std::vector<double> values) {
  for (double v : values) {
    if (!(v >= 0.0 && v <= 1.0))
      throw std::invalid_argument("Scripted random value outside [0, 1]");
  }
  scripted_.insert(scripted_.end(), values.begin(), values.end());
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(int64_t{maxExclusive} - minInclusive);
  double scripted;
  if (TakeScripted(scripted)) {
    const auto offset = static_cast<uint64_t>(std::floor(scripted * static_cast<double>(span)));
    return static_cast<int>(minInclusive + static_cast<int64_t>(std::min(offset, span - 1)));
  }
  // Lemire's multiply-and-reject on the top 32 bits: unbiased, and usually a single draw.
  // The span of two ints never exceeds 2^32 - 1, so the product fits in 64 bits.
  const auto span32 = static_cast<uint32_t>(span);
  uint64_t product = (Next() >> 32) * span;
  auto low = static_cast<uint32_t>(product);
  if (low < span32) {
    const uint32_t threshold = (0u - span32) % span32;
    while (low < threshold) {
      product = (Next() >> 32) * span;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(minInclusive + static_cast<int64_t>(product >> 32));
}

float Random::Range(float min, float max) {
  const float v = Value();
  const float result = min + v * (max - min);
  // Rounding may step a hair past a bound; the bounds themselves must stay reachable.
  return std::clamp(result, std::min(min, max), std::max(min, max));
}

float Random::Value() {
  double scripted;
  if (TakeScripted(scripted)) return static_cast<float>(scripted);
  return static_cast<float>(Next() >> 40) / static_cast<float>(kValueSteps);
}

}  // namespace engine
