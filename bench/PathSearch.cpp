#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <queue>
#include <vector>

#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "engine/Tilemap.h"
#include "engine/World.h"
#include "stage/characters/Character.h"
#include "stage/characters/PathGrid.h"
#include "stage/characters/PathSearch.h"
#include "stage/characters/ReferencePathSearch.h"
#include "stage/characters/TargetMove.h"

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

// A textbook A* over the same grid, steps and costs, with a binary heap for the open set and
// no fixed order between equal paths: what a search of these floors costs without the
// walk's pick rule, to hold the walk's search against.
class PlainAStar {
 public:
  std::vector<game::Node> Find(const PathGrid& grid, GridCell start, GridCell target,
                               PathOptions options) {
    if (!grid.Contains(start) || !grid.Contains(target)) return {};
    const GridCell bl = grid.BottomLeft();
    const int sx = grid.SizeX();
    const int sy = grid.SizeY();
    auto index = [&](int x, int y) { return static_cast<size_t>((x - bl.x) * sy + (y - bl.y)); };
    auto wall = [&](int x, int y) {
      return !(x == target.x && y == target.y) && grid.IsWall(x, y);
    };
    auto h = [&](int x, int y) { return (std::abs(x - target.x) + std::abs(y - target.y)) * 10; };
    const size_t cells = static_cast<size_t>(sx) * static_cast<size_t>(sy);
    g_.assign(cells, INT32_MAX);
    parent_.assign(cells, -1);
    closed_.assign(cells, 0);
    std::priority_queue<Open, std::vector<Open>, std::greater<>> open;
    g_[index(start.x, start.y)] = 0;
    open.push({h(start.x, start.y), h(start.x, start.y), start.x, start.y});
    while (!open.empty()) {
      Open cur = open.top();
      open.pop();
      const size_t ci = index(cur.x, cur.y);
      if (closed_[ci] != 0) continue;
      closed_[ci] = 1;
      if (cur.x == target.x && cur.y == target.y) {
        std::vector<game::Node> path;
        for (int64_t i = static_cast<int64_t>(ci); i >= 0; i = parent_[static_cast<size_t>(i)]) {
          const int x = bl.x + static_cast<int>(i / sy);
          const int y = bl.y + static_cast<int>(i % sy);
          path.emplace_back(false, x, y);
        }
        std::reverse(path.begin(), path.end());
        return path;
      }
      for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
          if ((dx == 0 && dy == 0) || (dx != 0 && dy != 0 && !options.allowDiagonal)) continue;
          const int nx = cur.x + dx;
          const int ny = cur.y + dy;
          if (!grid.Contains(nx, ny) || wall(nx, ny)) continue;
          const size_t ni = index(nx, ny);
          if (closed_[ni] != 0) continue;
          const bool sideA = wall(cur.x, ny);
          const bool sideB = wall(nx, cur.y);
          if (options.allowDiagonal && sideA && sideB) continue;
          if (options.dontCrossCorner && (sideA || sideB)) continue;
          const int g = g_[ci] + (dx == 0 || dy == 0 ? 10 : 14);
          if (g >= g_[ni]) continue;
          g_[ni] = g;
          parent_[ni] = static_cast<int64_t>(ci);
          open.push({g + h(nx, ny), h(nx, ny), nx, ny});
        }
      }
    }
    return {};
  }

 private:
  struct Open {
    int f, h, x, y;
    friend bool operator>(const Open& a, const Open& b) {
      return a.f != b.f ? a.f > b.f : a.h > b.h;
    }
  };
  std::vector<int> g_;
  std::vector<int64_t> parent_;
  std::vector<std::uint8_t> closed_;
};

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
BENCHMARK_TEMPLATE(BM_Search, PlainAStar)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

// A whole walk search on a floor scene: the "Col" extent, walls from "bg" box colliders
// (two-cell tables in rows), and the search to the far corner. With "changed" a table moves
// before every search, so the walls are tested afresh each time, as they were before they
// were kept.
void BM_FloorSearch(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  engine::World world;
  auto* col = world.CreateGameObject("Col")->AddComponent<engine::Tilemap>();
  col->FillBox({0, 0}, {w - 1, h - 1});
  int tables = 0;
  engine::Transform* last = nullptr;
  for (int x = 1; x + 1 < w; x += 4) {
    for (int y = 1; y + 1 < h; y += 3) {
      engine::GameObject* t = world.CreateGameObject("Table");
      t->SetLayer("bg");
      t->GetTransform().SetPosition(
          {1.2f * static_cast<float>(x) + 0.6f, 1.2f * static_cast<float>(y), 0});
      t->AddComponent<engine::BoxCollider2D>()->SetSize({2.0f, 0.8f});
      last = &t->GetTransform();
      ++tables;
    }
  }
  engine::GameObject* go = world.CreateGameObject("Figure");
  go->AddComponent<game::Character>();
  auto* walk = go->AddComponent<game::TargetMove>();
  walk->moveSpeed = 3;
  walk->allowDiagonal = true;
  walk->dontCrossCorner = true;
  world.Tick();
  engine::GameObject* target = world.CreateGameObject("Target");
  target->GetTransform().SetPosition(
      {1.2f * static_cast<float>(w - 1), 1.2f * static_cast<float>(h - 1), 0});
  size_t length = 0;
  const bool changed = state.range(2) != 0;
  for (auto _ : state) {
    if (changed) last->SetPosition(last->Position() + engine::Vector3(0, 1e-3f, 0));
    walk->SetTarget(target);
    walk->PathFinding();
    length = walk->FinalNodeList.size();
  }
  state.counters["path"] = static_cast<double>(length);
  state.counters["colliders"] = tables;
}
BENCHMARK(BM_FloorSearch)
    ->ArgNames({"w", "h", "changed"})
    ->Args({20, 20, 0})
    ->Args({40, 80, 0})
    ->Args({20, 20, 1})
    ->Args({40, 80, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
