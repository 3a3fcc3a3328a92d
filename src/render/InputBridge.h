#pragma once

#include <cstdint>
#include <map>

union SDL_Event;

namespace render {

// Turns a window's mouse, touch and key events into the engine's input reports: the left
// mouse button is finger 0 (a click is a tap, moving while held a drag), each touch-screen
// finger its own id from 1 up, Escape (or a device's back key) the back key. Points are
// flipped to the engine's y-up screen and scaled from window to drawing pixels.
class InputBridge {
 public:
  static constexpr int kMouseFinger = 0;

  // Window size in the units SDL reports mouse positions in, and the renderer's output
  // size in pixels (they differ on high-density displays).
  void SetSizes(int windowWidth, int windowHeight, int outputWidth, int outputHeight);
  // Reports the event to the current world's input; true when it was an input event.
  bool Handle(const SDL_Event& event);
  // A window losing focus mid-press cancels the touches it had.
  void CancelAll();

 private:
  int FingerFor(int64_t touchFinger, bool create);

  float scaleX_ = 1, scaleY_ = 1;
  float outputWidth_ = 0, outputHeight_ = 0;
  bool mouseDown_ = false;
  std::map<int64_t, int> fingers_;
  int nextFinger_ = 1;
};

}  // namespace render
