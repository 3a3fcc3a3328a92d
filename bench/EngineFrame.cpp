// Engine overhead of one frame: the update lists and the routine step.
#include <benchmark/benchmark.h>

#include "engine/World.h"

namespace {

class Ticker : public engine::Behaviour {
 public:
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

class Sleeper : public engine::Behaviour {
 public:
  engine::Routine Sleep() { co_await engine::WaitForSeconds(1e9); }
};

void BM_FrameWithActiveBehaviours(benchmark::State& state) {
  engine::World world;
  const auto count = state.range(0);
  for (int64_t i = 0; i < count; ++i) world.CreateGameObject("t")->AddComponent<Ticker>();
  world.Tick();
  for (auto _ : state) world.Tick();
  // Seconds of frame per behaviour; the budget is well under a microsecond.
  state.counters["per_behaviour"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithActiveBehaviours)->Arg(1000)->Arg(10000);

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  engine::World world;
  const auto count = state.range(0);
  auto* sleeper = world.CreateGameObject("s")->AddComponent<Sleeper>();
  for (int64_t i = 0; i < count; ++i) sleeper->StartCoroutine(sleeper->Sleep());
  world.Tick();
  for (auto _ : state) world.Tick();
  state.counters["per_routine"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
