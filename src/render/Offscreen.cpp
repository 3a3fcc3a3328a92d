#include "render/Offscreen.h"

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Canvas.h"
#include "engine/ComponentRegistry.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "render/DrawList.h"
#include "render/FrameRenderer.h"
#include "render/PngWriter.h"

namespace render {

Pixels RenderToPixels(engine::World& world, int width, int height, const RenderSettings& settings) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("render: size must be positive");
  if (engine::World::CurrentOrNull() != &world) {
    throw std::logic_error("render: the world is not the current one");
  }
  engine::Screen::SetResolution(width, height, false);
  engine::Screen::SetSafeArea({0, 0, static_cast<float>(width), static_cast<float>(height)});
  auto& canvases = world.Extension<engine::ComponentRegistry<engine::Canvas>>().Items();
  for (engine::Canvas* c : std::vector<engine::Canvas*>(canvases)) c->Refresh();

  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
      SDL_FreeSurface);
  if (!surface) throw std::runtime_error(std::string("SDL surface: ") + SDL_GetError());
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(
      SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer);
  if (!renderer) throw std::runtime_error(std::string("SDL renderer: ") + SDL_GetError());
  {
    FrameRenderer frame(renderer.get(), settings);
    frame.Draw(DrawList::Collect(world, settings));
  }
  SDL_RenderFlush(renderer.get());

  Pixels out;
  out.width = width;
  out.height = height;
  out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  SDL_LockSurface(surface.get());
  const auto* src = static_cast<const uint8_t*>(surface->pixels);
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::copy_n(src + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch), row,
                out.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
  }
  SDL_UnlockSurface(surface.get());
  // Whatever the blending left in alpha, a screenshot is opaque.
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return out;
}

void RenderToPng(engine::World& world, const std::filesystem::path& path, int width, int height,
                 const RenderSettings& settings) {
  PngWriter::Write(path, RenderToPixels(world, width, height, settings));
}

}  // namespace render
