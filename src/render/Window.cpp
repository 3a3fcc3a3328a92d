#include "render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "render/DrawList.h"
#include "render/FrameRenderer.h"
#include "render/InputBridge.h"

namespace render {

struct Window::Impl {
  engine::World& world;
  WindowOptions options;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<FrameRenderer> frame;
  InputBridge input;
  bool open = true;

  Impl(engine::World& w, WindowOptions o) : world(w), options(std::move(o)) {}

  // A desktop window is the screen: a resolution the game applies cannot resize it, so the
  // screen is fitted back to the window before a frame is drawn.
  void KeepScreenFitted() {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    if (engine::Screen::Width() != ow || engine::Screen::Height() != oh) FitScreen();
  }

  void FitScreen() {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    input.SetSizes(ww, wh, ow, oh);
    // A desktop window has no notch or rounded corners: all of it is safe.
    engine::Screen::SetResolution(ow, oh, false);
    engine::Screen::SetSafeArea({0, 0, static_cast<float>(ow), static_cast<float>(oh)});
  }

  void Events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          open = false;
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FitScreen();
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.CancelAll();
          break;
        default:
          input.Handle(e);
      }
    }
  }
};

Window::Window(engine::World& world, const WindowOptions& options)
    : impl_(std::make_unique<Impl>(world, options)) {
  if (engine::World::CurrentOrNull() != &world) {
    throw std::logic_error("render: the world is not the current one");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  }
  // Without a display SDL falls back to drivers that show nothing; a game running unseen
  // forever is worse than saying so. Tests ask for those drivers by name.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && (!asked || driver != asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window: no display");
  }
  Impl& m = *impl_;
  m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (m.window) {
    // Pacing is ours, so vsync stays off: a 60 Hz sync on top of it can halve the rate.
    m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED);
    if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
  }
  try {
    if (!m.renderer)
      throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    m.frame = std::make_unique<FrameRenderer>(m.renderer, options.settings);
  } catch (...) {
    if (m.renderer) SDL_DestroyRenderer(m.renderer);
    if (m.window) SDL_DestroyWindow(m.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw;
  }
  m.FitScreen();
}

Window::~Window() {
  impl_->frame.reset();
  SDL_DestroyRenderer(impl_->renderer);
  SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Window* Window::Handle() const {
  return impl_->window;
}

bool Window::Frame() {
  Impl& m = *impl_;
  m.Events();
  if (!m.open || m.world.QuitRequested()) return false;
  m.KeepScreenFitted();
  m.world.Tick();
  m.KeepScreenFitted();
  m.frame->Draw(DrawList::Collect(m.world, m.frame->Settings()));
  SDL_RenderPresent(m.renderer);
  return m.open && !m.world.QuitRequested();
}

Pixels Window::Screenshot() {
  Impl& m = *impl_;
  m.KeepScreenFitted();
  m.frame->Draw(DrawList::Collect(m.world, m.frame->Settings()));
  Pixels out;
  if (SDL_GetRendererOutputSize(m.renderer, &out.width, &out.height) != 0 || out.width <= 0 ||
      out.height <= 0) {
    throw std::runtime_error(std::string("window screenshot: ") + SDL_GetError());
  }
  out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  // Read before presenting: after a present the back buffer's content is undefined.
  if (SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                           out.width * 4) != 0) {
    throw std::runtime_error(std::string("window screenshot: ") + SDL_GetError());
  }
  SDL_RenderPresent(m.renderer);
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return out;
}

WindowStats Window::Run() {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; };
  const double period = 1.0 / std::max(1, impl_->options.framesPerSecond);
  WindowStats stats;
  const double begin = now();
  double deadline = begin + period;
  while (true) {
    double started = now();
    if (!Frame()) break;
    ++stats.frames;
    double end = now();
    stats.slowestFrameMs = std::max(stats.slowestFrameMs, (end - started) * 1000.0);
    if (impl_->options.maxSeconds > 0 && end - begin >= impl_->options.maxSeconds) break;
    if (impl_->options.maxFrames > 0 && stats.frames >= impl_->options.maxFrames) break;
    // Sleep most of the wait, then yield the last millisecond, for an even beat.
    while (deadline - now() > 0.002) SDL_Delay(static_cast<Uint32>((deadline - now()) * 1000 - 1));
    while (now() < deadline) SDL_Delay(0);
    deadline += period;
    // After a long stall start the beat afresh instead of racing to catch up.
    if (now() - deadline > period) deadline = now() + period;
  }
  stats.seconds = now() - begin;
  stats.framesPerSecond = stats.seconds > 0 ? static_cast<double>(stats.frames) / stats.seconds : 0;
  return stats;
}

WindowStats RunWindow(engine::World& world, const WindowOptions& options) {
  Window window(world, options);
  WindowStats stats = window.Run();
  engine::Log::Info("window: {} frames in {:.1f} s, {:.1f} frames a second, slowest {:.1f} ms",
                    stats.frames, stats.seconds, stats.framesPerSecond, stats.slowestFrameMs);
  return stats;
}

}  // namespace render
