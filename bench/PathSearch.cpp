#include <benchmark/benchmark.h>

#include "stage/characters/PathGrid.h"
#include "stage/characters/PathSearch.h"
#include "stage/characters/ReferencePathSearch.h"

namespace {

using game::GridCell;
using game::PathGrid;
using game::PathOptions;

// A floor of w × h cells with rows of two-cell tables and a walled-in corner room; the
// target is the far corner, or the sealed room when it must be unreachable.
struct Floor {
  PathGrid grid;
  GridCell start;
  GridCell target;
};

Floor MakeFloor(int w, int h, bool reachable) {
  Floor f{PathGrid({0, 0}, {w - 1, h - 1}), {0, 0}, {w - 1, h - 1}};
  f.grid.BakeWalls([](int x, int y) { return x % 4 != 0 && x % 4 != 3 && y % 3 == 1; });
  // The room: three cells square inside a ring of walls in the far corner.
  for (int x = w - 5; x < w; ++x) {
    for (int y = h - 5; y < h; ++y) f.grid.SetWall(x, y, x == w - 5 || y == h - 5);
  }
  if (!reachable) {
    f.grid.SetWall(w - 3, h - 3, false);
    f.target = {w - 2, h - 2};
    // The target itself is always enterable, so seal the cells around it instead.
    for (int x = w - 4; x < w; ++x) {
      for (int y = h - 4; y < h; ++y) {
        if (x != f.target.x || y != f.target.y) f.grid.SetWall(x, y, true);
      }
    }
  } else {
    f.target = {w - 6, h - 1};
  }
  return f;
}

template <typename Search>
void BM_Search(benchmark::State& state) {
  Floor f = MakeFloor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                      state.range(2) != 0);
  Search search;
  PathOptions options{true, true};
  size_t length = 0;
  for (auto _ : state) {
    auto path = search.Find(f.grid, f.start, f.target, options);
    length = path.size();
    benchmark::DoNotOptimize(path.data());
  }
  state.counters["path"] = static_cast<double>(length);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h", "reachable"});
  for (int reachable : {1, 0}) {
    b->Args({20, 20, reachable});
    b->Args({40, 80, reachable});
  }
}

BENCHMARK_TEMPLATE(BM_Search, game::PathSearch)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Search, game::ReferencePathSearch)
    ->Apply(Sizes)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
