#pragma once

#include <string>

#include "engine/Vector2.h"

namespace engine {

// A picture asset: its path, its size in pixels, how many pixels make one world unit and
// its pivot (0..1 of its size, the point placed on the owner's position). Drawing it is
// the renderer's business.
struct Sprite {
  std::string path;
  int width = 0;
  int height = 0;
  float pixelsPerUnit = 100;
  Vector2 pivot{0.5f, 0.5f};

  Vector2 PixelSize() const { return {static_cast<float>(width), static_cast<float>(height)}; }
  // Size on a sprite renderer at scale 1.
  Vector2 WorldSize() const {
    return pixelsPerUnit > 0 ? PixelSize() / pixelsPerUnit : Vector2::Zero();
  }
};

}  // namespace engine
