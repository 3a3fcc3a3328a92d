// Frame cost of the desktop renderer: on its sample scene, collecting the draw list, a
// whole off-screen frame and a real window's frame (unpaced, and held to 60 a second); and
// the game itself in a window on the first sample stage, with guests and hired staff at
// work, unpaced and paced. The window ones need a display and skip without one:
//   xvfb-run -s "-screen 0 1024x1024x24" build/default/bench/bench_RenderFrame
// (or run it on a desktop; SDL_VIDEODRIVER=offscreen measures without any display).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/StartSave.h"
#include "data/DataManager.h"
#include "engine/DataDirectory.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "render/DrawList.h"
#include "render/FrameRenderer.h"
#include "render/SampleScene.h"
#include "render/Window.h"
#include "scenes/GameScenes.h"
#include "scenes/HeadlessPlayer.h"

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

// The game booted as a returning player on the first stage (tutorial done, first dish
// learned, a chef and a server hired) in a data directory of its own, a simulated minute
// in, with the window open on it.
class StageInWindow {
 public:
  explicit StageInWindow(benchmark::State& state)
      : dir_(std::filesystem::temp_directory_path() /
             ("orvessa-bench-stage-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Services::SetDataDirectory(dir_);
    world_.emplace();
    game::StartSave::WriteIfNoSave(world_->GetClock().UtcNow());
    game::RegisterGameScenes(*world_);
    player_.emplace(*world_, [](std::string_view) {});
    window_ = OpenWindow(*world_, state, 3.0);
    if (!window_) return;
    world_->LoadScene(std::string(game::kFirstScene));
    for (int i = 0; i < 600 && world_->ActiveSceneName() != "Stage_1_1"; ++i) world_->Tick();
    if (world_->ActiveSceneName() != "Stage_1_1") {
      state.SkipWithError("the boot did not reach the first stage");
      window_.reset();
      return;
    }
    world_->Advance(60);
  }
  ~StageInWindow() {
    window_.reset();
    player_.reset();
    world_.reset();
    engine::Services::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  render::Window* Window() const { return window_.get(); }

 private:
  std::filesystem::path dir_;
  std::optional<engine::World> world_;
  std::optional<game::HeadlessPlayer> player_;
  std::unique_ptr<render::Window> window_;
};

// One frame of the game in its window as fast as it goes: input, a tick of the stage,
// drawing and present.
void BM_StageWindowFrameUnpaced(benchmark::State& state) {
  StageInWindow stage(state);
  if (!stage.Window()) return;
  for (auto _ : state) stage.Window()->Frame();
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StageWindowFrameUnpaced)->Unit(benchmark::kMillisecond)->UseRealTime();

// The figure a player sees: frames a second the game keeps in its window, held to 60, and
// its slowest frame; it should stay above 55.
void BM_StageWindowPacedAt60(benchmark::State& state) {
  StageInWindow stage(state);
  if (!stage.Window()) return;
  render::WindowStats stats;
  for (auto _ : state) stats = stage.Window()->Run();
  state.counters["frames_per_s"] = stats.framesPerSecond;
  state.counters["slowest_ms"] = stats.slowestFrameMs;
}
BENCHMARK(BM_StageWindowPacedAt60)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
