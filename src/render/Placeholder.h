#pragma once

#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/Vector2.h"

namespace render {

// How a sprite is drawn while its picture is not part of the program: a clean shape in a
// colour that follows from its path (the same path, the same colour on every run) and a
// short label naming it.
class Placeholder {
 public:
  enum class Shape { RoundedRect, Circle };

  static engine::Color ColorFor(std::string_view spritePath);
  // The path's last part without its extension, cut to kMaxLabel bytes on a character
  // boundary.
  static std::string LabelFor(std::string_view spritePath);
  // Near-square pictures (dishes, icons, coins) read best as circles; the rest (people,
  // counters, panels) as rounded rectangles.
  static Shape ShapeFor(engine::Vector2 size);
  // Black or white, whichever reads better on the fill.
  static engine::Color LabelColorOn(engine::Color fill);

  static constexpr size_t kMaxLabel = 12;
};

}  // namespace render
