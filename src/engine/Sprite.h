#pragma once

#include <string>

namespace engine {

// A picture asset: its path and its size in pixels. Drawing it is the renderer's business.
struct Sprite {
  std::string path;
  int width = 0;
  int height = 0;
};

}  // namespace engine
