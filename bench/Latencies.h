#pragma once

// The latencies of one load run, gathered from its connections and sorted.

#include <algorithm>
#include <cstddef>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

class Latencies {
 public:
  explicit Latencies(const std::vector<std::vector<double>>& perConnection) {
    for (const auto& l : perConnection) all_.insert(all_.end(), l.begin(), l.end());
    std::sort(all_.begin(), all_.end());
  }
  size_t Count() const { return all_.size(); }
  double Percentile(double p) const {
    return all_.empty() ? 0.0
                        : all_[std::min(all_.size() - 1, static_cast<size_t>(p * all_.size()))];
  }
  // The run's count and rate under the given names, and its p50 and p99 in µs.
  void Report(benchmark::State& state, const char* count, const char* rate, double seconds) const {
    state.counters[count] = static_cast<double>(Count());
    state.counters[rate] = static_cast<double>(Count()) / seconds;
    state.counters["p50_us"] = Percentile(0.50);
    state.counters["p99_us"] = Percentile(0.99);
  }

 private:
  std::vector<double> all_;
};

}  // namespace bench
