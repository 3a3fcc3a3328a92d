// Money arithmetic runs on every sale, tip and HUD refresh; these keep its cost visible.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/CustomNumeric.h"
#include "core/Decimal.h"
#include "core/Extensions.h"

namespace {

using game::CustomNumeric;
using game::Extensions;

// Times adding, multiplying, comparing, formatting and parsing money amounts, plus one Decimal
// division. Operands are built before the timed loops, and results go through DoNotOptimize so
// that the compiler cannot discard the work. The cases that vary their operands share one table,
// built on the first call and handed out by const reference, and walk it with a counter taken
// modulo its size.
const std::vector<CustomNumeric>& Amounts() {
  static const std::vector<CustomNumeric> amounts = {
      Extensions::ToNumeric("12"),     Extensions::ToNumeric("999"),
      Extensions::ToNumeric("1.5a"),   Extensions::ToNumeric("250.25a"),
      Extensions::ToNumeric("3.125b"), Extensions::ToNumeric("999.999c"),
      Extensions::ToNumeric("42.7e"),  Extensions::ToNumeric("7aa")};
  return amounts;
}

void BM_AddSameIndex(benchmark::State& state) {
  CustomNumeric a = Extensions::ToNumeric("250.25a"), b = Extensions::ToNumeric("800.5a");
  for (auto _ : state) benchmark::DoNotOptimize(a + b);
}
BENCHMARK(BM_AddSameIndex);

void BM_AddMixedIndexes(benchmark::State& state) {
  const auto& amounts = Amounts();
  std::size_t i = 0;
  for (auto _ : state) {
    const CustomNumeric& a = amounts[i % amounts.size()];
    // With eight amounts, a step of 3 never adds an entry to itself: i = 0 pairs 12 with 250.25a,
    // and i = 5 wraps round to pair 999.999c with 12.
    const CustomNumeric& b = amounts[(i + 3) % amounts.size()];
    benchmark::DoNotOptimize(a + b);
    ++i;
  }
}
BENCHMARK(BM_AddMixedIndexes);

// A balance growing by a dish price, as the floor pays it sale after sale.
void BM_AccumulateSales(benchmark::State& state) {
  CustomNumeric price = Extensions::ToNumeric("37.5a");
  // The balance lives outside the loop, so each sum needs the result of the one before it.
  CustomNumeric balance;
  for (auto _ : state) {
    balance = balance + price;
    benchmark::DoNotOptimize(balance);
  }
}
BENCHMARK(BM_AccumulateSales);

void BM_MultiplyByFactor(benchmark::State& state) {
  const auto& amounts = Amounts();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(amounts[i % amounts.size()] * 1.15f);
    ++i;
  }
}
BENCHMARK(BM_MultiplyByFactor);

void BM_Compare(benchmark::State& state) {
  const auto& amounts = Amounts();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(amounts[i % amounts.size()] < amounts[(i + 1) % amounts.size()]);
    ++i;
  }
}
BENCHMARK(BM_Compare);

void BM_CompareUnnormalised(benchmark::State& state) {
  // The operands differ in form as well as value: 1500 is written out without a suffix, 1.4a with
  // one.
  CustomNumeric parsed = Extensions::ToNumeric("1500"), normal = Extensions::ToNumeric("1.4a");
  for (auto _ : state) benchmark::DoNotOptimize(parsed < normal);
}
BENCHMARK(BM_CompareUnnormalised);

void BM_Format(benchmark::State& state) {
  const auto& amounts = Amounts();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(amounts[i % amounts.size()].ToString());
    ++i;
  }
}
BENCHMARK(BM_Format);

void BM_Parse(benchmark::State& state) {
  const std::string text = "123.45ab";
  for (auto _ : state) benchmark::DoNotOptimize(Extensions::ToNumeric(text));
}
BENCHMARK(BM_Parse);

void BM_DecimalDivide(benchmark::State& state) {
  // 1/3 has no finite decimal expansion, so the division cannot end early on an exact quotient.
  game::Decimal a(1), b(3);
  for (auto _ : state) benchmark::DoNotOptimize(a / b);
}
BENCHMARK(BM_DecimalDivide);

}  // namespace

BENCHMARK_MAIN();
