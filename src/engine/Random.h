#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace engine {

// The world's seeded random source. It runs its own xoshiro256** generator (seeded through
// splitmix64) instead of std distributions, so a seed gives the same draws on every platform
// and standard library. Tests can queue exact draws with Script.
class Random {
 public:
  Random() : Random(0) {}
  explicit Random(uint64_t seed) { Seed(seed); }

  // Restarts the generator; values already scripted stay queued.
  void Seed(uint64_t seed);

  // [minInclusive, maxExclusive), without modulo bias; min when max <= min (no draw is used).
  int Range(int minInclusive, int maxExclusive);
  // [min, max], both bounds reachable.
  float Range(float min, float max);
  // [0, 1], both bounds reachable.
  float Value();

  // Queues values in [0, 1] that the next draws use, in order, before the generator resumes:
  // an int range gives min + floor(v * (max - min)), at most max - 1; a float range
  // min + v * (max - min); Value v. Throws std::invalid_argument for values outside [0, 1].
  void Script(std::vector<double> values);
  size_t ScriptedLeft() const { return scripted_.size(); }

 private:
  uint64_t Next();
  bool TakeScripted(double& value);

  uint64_t state_[4] = {};
  std::deque<double> scripted_;
};

}  // namespace engine
