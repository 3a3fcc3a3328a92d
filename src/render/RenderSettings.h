#pragma once

#include <string>
#include <vector>

#include "engine/Color.h"

#ifndef ORVESSA_DEFAULT_FONT
#define ORVESSA_DEFAULT_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace render {

// What the renderer needs beyond the world's own records.
struct RenderSettings {
  // Sorting layers from back to front. The engine keeps only layer names, so their order
  // is given here; a name not listed draws where "Default" does.
  std::vector<std::string> sortingLayers{"Default"};
  // What shows where nothing is drawn (the floor behind the stage).
  engine::Color background{0.15f, 0.16f, 0.18f, 1};
  std::string fontPath = ORVESSA_DEFAULT_FONT;
  // Bold texts; empty: the font beside fontPath named with "-Bold", else fontPath in a
  // synthetic bold.
  std::string boldFontPath;
};

}  // namespace render
