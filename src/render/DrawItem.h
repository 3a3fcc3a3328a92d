#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"

namespace engine {
class Component;
}

namespace render {

// Window pixels: x to the right, y down from the top-left corner (the engine's screen
// points have y up from the bottom).
struct Point {
  float x = 0, y = 0;
};
struct Box {
  float x = 0, y = 0, w = 0, h = 0;
  float Right() const { return x + w; }
  float Bottom() const { return y + h; }
};

// A filled shape as a triangle fan around `centre`. Every shape drawn here (rectangles,
// rounded ones, ellipses, pie slices of a radial fill) is star-shaped around its centre,
// so the fan covers it exactly.
struct Fan {
  Point centre;
  std::vector<Point> rim;
  bool closed = true;
  bool Empty() const { return rim.size() < 2; }
};

// One thing to draw, in drawing order: a shape, a text, or a shape with its label.
struct DrawItem {
  Fan shape;
  engine::Color fill;
  bool outline = false;

  std::string text;
  float textPixels = 0;
  Box textBox;
  engine::Color textColor;
  bool textBold = false;
  // Across the box; texts are always centred up and down.
  enum class Align { Left, Center, Right };
  Align textAlign = Align::Center;
  // A label is left out when it does not fit its shape; a UI text wraps and may overflow.
  bool textIsLabel = false;

  std::optional<Box> clip;
  // What it was made from, for tests and debugging; never dereferenced by the drawer.
  const engine::Component* source = nullptr;
};

}  // namespace render
