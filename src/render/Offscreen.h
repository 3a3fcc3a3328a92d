#pragma once

#include <filesystem>

#include "render/Pixels.h"
#include "render/RenderSettings.h"

namespace engine {
class World;
}

namespace render {

// Draws the world's current frame without a window or display, on a software renderer.
// The screen is set to the given size first (with the whole of it safe) and the canvases
// are fitted to it, as a device of that size would show the game. The world must be the
// current one.
Pixels RenderToPixels(engine::World& world, int width, int height,
                      const RenderSettings& settings = {});

// The same, written as a PNG file; throws std::runtime_error naming the path when it
// cannot be written, std::invalid_argument for a size that is not positive.
void RenderToPng(engine::World& world, const std::filesystem::path& path, int width, int height,
                 const RenderSettings& settings = {});

}  // namespace render
