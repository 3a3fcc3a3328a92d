#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "render/Pixels.h"
#include "render/RenderSettings.h"

struct SDL_Window;

namespace engine {
class World;
}

namespace render {

struct WindowOptions {
  std::string title = "Orvessa";
  int width = 540;
  int height = 960;
  // Stop after this much wall time (0: until the window is closed or the game quits).
  double maxSeconds = 0;
  // Stop after this many frames (0: no count); tests run a window by frames, never by time.
  uint64_t maxFrames = 0;
  // Frames a second the loop is held to; each frame ticks the world once.
  int framesPerSecond = 60;
  RenderSettings settings{};
};

// What a window run measured.
struct WindowStats {
  uint64_t frames = 0;
  double seconds = 0;
  double framesPerSecond = 0;
  // The longest frame, tick and drawing included.
  double slowestFrameMs = 0;
};

// A desktop window showing one world: it owns the SDL window and renderer, reports the
// window's input to the world and keeps the world's screen at the window's size.
class Window {
 public:
  // Throws std::runtime_error when there is no display or SDL cannot open a window. The
  // world must be the current one while the window lives.
  Window(engine::World& world, const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // One frame: events, one world tick, drawing, present. False once the window was closed
  // or the game asked to quit. Does not wait: pacing is the caller's.
  bool Frame();
  // Frames at the options' rate until Frame() is false, maxSeconds passed or maxFrames ran.
  WindowStats Run();
  // What the window shows: the world's current state drawn (nothing ticks) and read back
  // from the window's own renderer, then presented, so the picture is the one on screen.
  // Throws std::runtime_error when the renderer cannot read its pixels.
  Pixels Screenshot();

  SDL_Window* Handle() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Opens a window on the world and runs its frame loop in real time at 60 frames a second
// until the window is closed or the game quits (World::Quit is left to the caller). Logs
// and returns the frame rate it kept.
WindowStats RunWindow(engine::World& world, const WindowOptions& options = {});

}  // namespace render
