#pragma once

#include <cstdint>
#include <vector>

namespace render {

// A picture in memory: 8-bit RGBA, rows from the top, as a screenshot is read back.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
  };
  // x from the left, y from the top; the caller keeps them inside.
  Rgba At(int x, int y) const {
    const uint8_t* p =
        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

}  // namespace render
