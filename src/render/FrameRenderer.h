#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "render/DrawItem.h"
#include "render/RenderSettings.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace render {

// Draws a frame's draw items with one SDL renderer (a window's or a software one on a
// surface). Texts are rendered once in white with SDL_ttf and kept as textures, tinted per
// draw; a text not drawn for a few seconds' worth of frames is dropped, so a counter that
// changes every frame does not pile up textures.
class FrameRenderer {
 public:
  // Throws std::runtime_error when SDL_ttf cannot start or the font cannot be opened.
  FrameRenderer(SDL_Renderer* renderer, RenderSettings settings);
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Clears to the background and draws the items in order (nothing is presented).
  void Draw(const std::vector<DrawItem>& items);

  const RenderSettings& Settings() const { return settings_; }
  size_t CachedTexts() const { return texts_.size(); }

  static constexpr uint64_t kTextKeepFrames = 300;

 private:
  struct CachedText {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    uint64_t lastUsed = 0;
  };
  TTF_Font* FontFor(int pixels, bool bold = false);
  const CachedText* TextFor(const DrawItem& item, int pixels, int wrapWidth);
  void DrawFan(const DrawItem& item);
  void DrawText(const DrawItem& item);
  void DropUnusedTexts();

  SDL_Renderer* renderer_;
  RenderSettings settings_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::string boldPath_;
  bool syntheticBold_ = false;
  std::unordered_map<std::string, CachedText> texts_;
  uint64_t frame_ = 0;
};

}  // namespace render
