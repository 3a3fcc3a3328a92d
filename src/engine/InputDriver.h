#pragma once

#include "engine/Vector2.h"

namespace engine {

class World;

// Drives a world's touches and back key from a test, one frame at a time: each gesture
// reports what a finger does and ticks the world through it. Finger 0 unless told.
class InputDriver {
 public:
  explicit InputDriver(World& world, int fingerId = 0) : world_(world), finger_(fingerId) {}

  // Down this frame, up at the same place the next.
  void Tap(Vector2 position);
  // Down, held still for the seconds given (at least one frame), then up.
  void PressAndHold(Vector2 position, double seconds);
  // Down, moved off to `leaveTo` the next frame, then up there.
  void PressAndLeave(Vector2 position, Vector2 leaveTo);
  // Down at `from`, moved in even steps over `frames` frames to `to`, then up there.
  void Drag(Vector2 from, Vector2 to, int frames = 10);
  // The back key for one frame.
  void Back();

  // Single steps, each one frame.
  void Down(Vector2 position);
  void MoveTo(Vector2 position);
  void Up();
  void Hold(int frames = 1);

 private:
  World& world_;
  int finger_;
  Vector2 at_;
};

}  // namespace engine
