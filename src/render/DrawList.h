#pragma once

#include <vector>

#include "render/DrawItem.h"
#include "render/RenderSettings.h"

namespace engine {
class World;
}

namespace render {

// Walks a world's tree and lists what one frame shows, back to front, in window pixels:
// first the world's sprites and playing particle systems through the main camera (sorted by
// sorting group, sorting layer, order, then farther first, then tree order), then the UI graphics
// in the order the event system hit-tests them in reverse (world-space canvases, then camera
// canvases, then overlay canvases; by their sorting canvas's order; then tree order). What is seen
// on top is therefore what a tap reaches. Knows nothing of SDL.
class DrawList {
 public:
  // The world must be the current one (cameras and the screen are read through it);
  // throws std::logic_error otherwise.
  static std::vector<DrawItem> Collect(engine::World& world, const RenderSettings& settings);
};

}  // namespace render
