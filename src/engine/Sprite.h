#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Vector2.h"

namespace engine {

// How a sprite that is a plain shape rather than a picture is drawn: the interface's panels,
// buttons, badges, gauges and currency marks. A picture sprite's art is not part of the
// program, so the renderer shows it as a placeholder; a shape sprite it draws as described.
struct SpriteShape {
  enum class Kind { Picture, RoundedRect, Circle, Diamond };
  Kind kind = Kind::Picture;
  // Multiplied with the colour of the graphic or renderer that shows it.
  Color fill = Color::White();
  // In the units of the rectangle it is drawn in (a canvas's units, a sprite's pixels in the
  // world); held to half the shorter side.
  float cornerRadius = 0;
  // A border of this width in a darker shade of the fill; 0 for none.
  float outline = 0;
  // A short mark drawn in its middle ("$"); empty for none.
  std::string glyph;

  bool IsShape() const { return kind != Kind::Picture; }
};

// A picture asset: its path, its size in pixels, how many pixels make one world unit and
// its pivot (0..1 of its size, the point placed on the owner's position). Drawing it is
// the renderer's business.
struct Sprite {
  std::string path;
  int width = 0;
  int height = 0;
  float pixelsPerUnit = 100;
  Vector2 pivot{0.5f, 0.5f};
  SpriteShape shape{};

  Vector2 PixelSize() const { return {static_cast<float>(width), static_cast<float>(height)}; }
  // Size on a sprite renderer at scale 1.
  Vector2 WorldSize() const {
    return pixelsPerUnit > 0 ? PixelSize() / pixelsPerUnit : Vector2::Zero();
  }
};

}  // namespace engine
