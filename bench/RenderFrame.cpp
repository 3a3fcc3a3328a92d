// Frame cost of the desktop renderer on its sample scene: collecting the draw list, a
// whole off-screen frame, and a real window's frame (unpaced, and held to 60 a second).
// The window ones need a display (or SDL_VIDEODRIVER=offscreen) and skip without one.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/World.h"
#include "render/DrawList.h"
#include "render/FrameRenderer.h"
#include "render/SampleScene.h"
#include "render/Window.h"

namespace {

void BM_CollectDrawList(benchmark::State& state) {
  engine::World world;
  render::BuildSampleScene(world);
  world.Tick();
  render::RenderSettings settings;
  for (auto _ : state) benchmark::DoNotOptimize(render::DrawList::Collect(world, settings));
}
BENCHMARK(BM_CollectDrawList);

void BM_OffscreenFrame(benchmark::State& state) {
  engine::World world;
  render::BuildSampleScene(world);
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> sdl(
      SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer);
  render::FrameRenderer frame(sdl.get(), {});
  for (auto _ : state) {
    world.Tick();
    frame.Draw(render::DrawList::Collect(world, frame.Settings()));
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OffscreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

std::unique_ptr<render::Window> OpenWindow(engine::World& world, benchmark::State& state,
                                           double seconds) {
  try {
    auto window = std::make_unique<render::Window>(
        world, render::WindowOptions{.title = "bench", .maxSeconds = seconds});
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(SDL_GetRenderer(window->Handle()), &info);
    state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + " video, " + info.name + " renderer");
    return window;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
}

void BM_WindowFrameUnpaced(benchmark::State& state) {
  engine::World world;
  render::BuildSampleScene(world);
  auto window = OpenWindow(world, state, 0);
  if (!window) return;
  for (auto _ : state) window->Frame();
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WindowFrameUnpaced)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a player gets: the real-time loop for a few seconds.
void BM_WindowPacedAt60(benchmark::State& state) {
  engine::World world;
  render::BuildSampleScene(world);
  auto window = OpenWindow(world, state, 3.0);
  if (!window) return;
  render::WindowStats stats;
  for (auto _ : state) stats = window->Run();
  state.counters["frames_per_s"] = stats.framesPerSecond;
  state.counters["slowest_ms"] = stats.slowestFrameMs;
}
BENCHMARK(BM_WindowPacedAt60)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
