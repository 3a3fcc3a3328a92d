// Engine overhead of one frame: the update lists and the routine step, held against a plain
// loop of virtual calls over the same objects.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/World.h"

// What the plain loop calls: one more virtual function on the behaviour itself, reached
// through the same table and touching the same field as its Update, so the two loops differ
// only by what the engine adds. Outside an unnamed namespace and not inlined, so that the
// compiler, which sees every class of this file, keeps the call instead of turning the loop
// into bare increments.
namespace engine_frame {

class Ticker : public engine::Behaviour {
 public:
  int updates = 0;
  [[gnu::noinline]] virtual void Step() { ++updates; }

 protected:
  void Update() override { ++updates; }
};

}  // namespace engine_frame

namespace {

using engine_frame::Ticker;

// A behaviour with no frame step of its own, like most parts of a screen.
class Idle : public engine::Behaviour {};

class Sleeper : public engine::Behaviour {
 public:
  engine::Routine Sleep() { co_await engine::WaitForSeconds(1e9); }
};

void PerItem(benchmark::State& state, const char* name, int64_t count) {
  // Seconds of frame per item; the budget is well under a microsecond.
  state.counters[name] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_FrameWithActiveBehaviours(benchmark::State& state) {
  engine::World world;
  const auto count = state.range(0);
  for (int64_t i = 0; i < count; ++i) world.CreateGameObject("t")->AddComponent<Ticker>();
  world.Tick();
  for (auto _ : state) world.Tick();
  PerItem(state, "per_behaviour", count);
}
BENCHMARK(BM_FrameWithActiveBehaviours)->Arg(1000)->Arg(10000);

// The same objects made the same way, stepped by a bare loop of virtual calls: the floor
// under what a frame can cost per behaviour.
void BM_PlainVirtualCalls(benchmark::State& state) {
  engine::World world;
  const auto count = state.range(0);
  std::vector<Ticker*> items;
  for (int64_t i = 0; i < count; ++i) {
    items.push_back(world.CreateGameObject("t")->AddComponent<Ticker>());
  }
  world.Tick();
  for (auto _ : state) {
    for (Ticker* t : items) t->Step();
    benchmark::ClobberMemory();
  }
  PerItem(state, "per_behaviour", count);
}
BENCHMARK(BM_PlainVirtualCalls)->Arg(1000)->Arg(10000);

// Many behaviours without steps beside a few with one: the frame pays for the few.
void BM_FrameWithIdleBehaviours(benchmark::State& state) {
  engine::World world;
  const auto count = state.range(0);
  for (int64_t i = 0; i < count; ++i) {
    engine::GameObject* go = world.CreateGameObject("i");
    go->AddComponent<Idle>();
    if (i % 100 == 0) go->AddComponent<Ticker>();
  }
  world.Tick();
  for (auto _ : state) world.Tick();
  PerItem(state, "per_behaviour", count);
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(10000);

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  engine::World world;
  const auto count = state.range(0);
  auto* sleeper = world.CreateGameObject("s")->AddComponent<Sleeper>();
  for (int64_t i = 0; i < count; ++i) sleeper->StartCoroutine(sleeper->Sleep());
  world.Tick();
  for (auto _ : state) world.Tick();
  PerItem(state, "per_routine", count);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
