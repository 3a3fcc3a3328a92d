/*
 * Turns a list of draw items into SDL calls on one borrowed renderer. For each item, the frame
 * loop sets the clip, fills the shape as a triangle fan, then lays the text over it. Text passes
 * through two caches: open fonts, kept until destruction, and rendered textures, stamped with the
 * number of the frame that last used them. That frame counter advances before drawing, and stale
 * textures are dropped after it, so a texture used in the current frame survives the sweep.
 */
#include "render/FrameRenderer.h"

#include "render/GlyphFallback.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace render {

namespace {

// Clamps before scaling, since a value outside 0..1 would not fit in a byte. Rounds to nearest:
// 0.5 gives 127.5, stored as 128.
Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(engine::Color c) {
  return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// Rounds outwards so that partly covered edge pixels are kept: a box from 10.4 to 20.2 becomes x
// 10, width 11. An inverted box gets size 0, which Draw skips.
SDL_Rect ClipRect(const Box& b) {
  int x0 = static_cast<int>(std::floor(b.x)), y0 = static_cast<int>(std::floor(b.y));
  int x1 = static_cast<int>(std::ceil(b.Right())), y1 = static_cast<int>(std::ceil(b.Bottom()));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, RenderSettings settings)
    : renderer_(renderer), settings_(std::move(settings)) {
  // Bold face, in order of preference: the configured path, a sibling file ("a.ttf" gives
  // "a-Bold.ttf"), then the regular font with SDL_ttf's bold style.
  boldPath_ = settings_.boldFontPath;
  if (boldPath_.empty()) {
    std::string path = settings_.fontPath;
    if (auto dot = path.rfind(".ttf"); dot != std::string::npos) path.insert(dot, "-Bold");
    std::error_code ec;
    // A path without ".ttf" is unchanged here and must not count as a bold file, or the synthetic
    // style would stay off. The error code makes a failed lookup count as absent instead of
    // throwing.
    if (path != settings_.fontPath && std::filesystem::is_regular_file(path, ec)) boldPath_ = path;
  }
  if (boldPath_.empty()) {
    boldPath_ = settings_.fontPath;
    syntheticBold_ = true;
  }
  if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
  // Fail now, not at the first text, when the font is missing.
  try {
    FontFor(16);
  } catch (...) {
    // The destructor does not run when a constructor throws, so TTF_Init is balanced here.
    TTF_Quit();
    throw;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

FrameRenderer::~FrameRenderer() {
  // The renderer must still exist here, as the textures belong to it. Fonts have to be closed
  // before TTF_Quit.
  for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  TTF_Quit();
}

// Opens each size and weight once; the map owns the font, so callers must not close it. Clamping
// comes before the lookup, so requests for 3 and 6 pixels share one entry.
TTF_Font* FrameRenderer::FontFor(int pixels, bool bold) {
  pixels = std::clamp(pixels, 6, 160);
  auto it = fonts_.find({pixels, bold});
  if (it != fonts_.end()) return it->second;
  const std::string& path = bold ? boldPath_ : settings_.fontPath;
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixels);
  if (!font) {
    throw std::runtime_error("font not found: " + path +
                             " (install the Debian package fonts-dejavu-core)");
  }
  if (bold && syntheticBold_) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  fonts_.emplace(std::make_pair(pixels, bold), font);
  return font;
}

namespace {

// Measures the words between spaces and newlines, in pixels. A word that SDL_ttf cannot measure is
// skipped, and a text without words gives 0.
int WidestWord(TTF_Font* font, const std::string& text) {
  int widest = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of(" \n", start);
    if (end == std::string::npos) end = text.size();
    if (end > start) {
      int w = 0;
      int h = 0;
      if (TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &w, &h) == 0) {
        widest = std::max(widest, w);
      }
    }
    start = end + 1;
  }
  return widest;
}

}  // namespace

// Returns the cached texture, rendering it on a miss. The pointer stays valid until
// DropUnusedTexts erases the entry. Failures return null and are not cached, so the next draw
// tries again.
const FrameRenderer::CachedText* FrameRenderer::TextFor(const DrawItem& item, int pixels,
                                                        int wrapWidth) {
  const std::string& text = item.text;
  const int align = static_cast<int>(item.textAlign);
  // Holds everything that changes the pixels except colour, which is applied at draw time. It uses
  // the requested size, so the fitting below runs only on a miss.
  std::string key = std::to_string(pixels) + '|' + std::to_string(wrapWidth) + '|' +
                    (item.textBold ? 'b' : 'r') + std::to_string(align) + '|' + text;
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TTF_Font* font = FontFor(pixels, item.textBold);
    // A word wider than the box would be broken inside it ("Shoppin / g"): the text is set
    // smaller, so that its widest word fits on a line.
    if (wrapWidth > 0) {
      const int widest = WidestWord(font, text);
      if (widest > wrapWidth) {
        // Scales in proportion, rounding down: 40 pixels with a widest word of 200 in a width of
        // 150 gives 30. Below 6 it stops shrinking.
        font = FontFor(std::max(6, pixels * wrapWidth / widest), item.textBold);
      }
    }
    // The lines a long text wraps into line up as the text does in its box.
    TTF_SetFontWrappedAlign(font, item.textAlign == DrawItem::Align::Left ? TTF_WRAPPED_ALIGN_LEFT
                                  : item.textAlign == DrawItem::Align::Right
                                      ? TTF_WRAPPED_ALIGN_RIGHT
                                      : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Color white{255, 255, 255, 255};
    const std::string drawn = WithDrawableGlyphs(
        text, [font](char32_t c) { return TTF_GlyphIsProvided32(font, c) != 0; });
    SDL_Surface* surface = wrapWidth > 0
                               ? TTF_RenderUTF8_Blended_Wrapped(font, drawn.c_str(), white,
                                                                static_cast<Uint32>(wrapWidth))
                               : TTF_RenderUTF8_Blended(font, drawn.c_str(), white);
    // A text the font cannot render (broken UTF-8) is left out rather than failing a frame.
    if (!surface) return nullptr;
    CachedText made;
    made.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    made.width = surface->w;
    made.height = surface->h;
    SDL_FreeSurface(surface);
    if (!made.texture) return nullptr;
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    it = texts_.emplace(std::move(key), made).first;
  }
  it->second.lastUsed = frame_;
  return &it->second;
}

// Vertex 0 is the centre and rim point i is vertex i + 1. With four rim points a closed fan has
// four triangles, the last being 0, 4, 1; an open one stops at 0, 3, 4. The rim must not be empty:
// the triangle count and line.front() rely on it.
void FrameRenderer::DrawFan(const DrawItem& item) {
  const Fan& fan = item.shape;
  SDL_Color color = ToSdl(item.fill);
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(fan.rim.size() + 1);
  vertices.push_back({{fan.centre.x, fan.centre.y}, color, {0, 0}});
  for (const Point& p : fan.rim) vertices.push_back({{p.x, p.y}, color, {0, 0}});
  std::vector<int> indices;
  int n = static_cast<int>(fan.rim.size());
  int last = fan.closed ? n : n - 1;
  indices.reserve(static_cast<size_t>(last) * 3);
  for (int i = 0; i < last; ++i) {
    indices.push_back(0);
    indices.push_back(1 + i);
    indices.push_back(1 + (i + 1) % n);
  }
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                     indices.data(), static_cast<int>(indices.size()));
  if (item.outline) {
    std::vector<SDL_FPoint> line;
    line.reserve(fan.rim.size() + 1);
    for (const Point& p : fan.rim) line.push_back({p.x, p.y});
    // Repeating the first point draws the closing edge; an open fan's outline follows the rim
    // only.
    if (fan.closed) line.push_back(line.front());
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(color.r * 0.6f),
                           static_cast<Uint8>(color.g * 0.6f), static_cast<Uint8>(color.b * 0.6f),
                           color.a);
    SDL_RenderDrawLinesF(renderer_, line.data(), static_cast<int>(line.size()));
  }
}

void FrameRenderer::DrawText(const DrawItem& item) {
  int pixels = static_cast<int>(std::lround(item.textPixels));
  if (pixels < 1) return;
  // A label stays on one line and is left out entirely if it does not fit its box. Other text
  // wraps at the box width in whole pixels.
  int wrap = item.textIsLabel ? 0 : std::max(0, static_cast<int>(std::floor(item.textBox.w)));
  const CachedText* t = TextFor(item, pixels, wrap);
  if (!t) return;
  if (item.textIsLabel && (t->width > item.textBox.w || t->height > item.textBox.h)) return;
  SDL_Color color = ToSdl(item.textColor);
  // The tint stays on the texture, which items with the same text may share in different colours,
  // so it is set before each copy.
  SDL_SetTextureColorMod(t->texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(t->texture, color.a);
  // Centred up and down in its box; across, as the text is aligned.
  float x = item.textBox.x + (item.textBox.w - static_cast<float>(t->width)) / 2;
  if (item.textAlign == DrawItem::Align::Left) x = item.textBox.x;
  if (item.textAlign == DrawItem::Align::Right)
    x = item.textBox.Right() - static_cast<float>(t->width);
  SDL_FRect at{x, item.textBox.y + (item.textBox.h - static_cast<float>(t->height)) / 2,
               static_cast<float>(t->width), static_cast<float>(t->height)};
  // Whole-pixel positions keep the glyphs from being smeared between pixels.
  at.x = std::round(at.x);
  at.y = std::round(at.y);
  SDL_RenderCopyF(renderer_, t->texture, nullptr, &at);
}

void FrameRenderer::DropUnusedTexts() {
  if (frame_ < kTextKeepFrames) return;
  for (auto it = texts_.begin(); it != texts_.end();) {
    // A text last used in frame 10 is kept in frame 310 and dropped in 311. The stamp is never
    // ahead of frame_, so the unsigned difference cannot wrap.
    if (frame_ - it->second.lastUsed > kTextKeepFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

void FrameRenderer::Draw(const std::vector<DrawItem>& items) {
  ++frame_;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_Color bg = ToSdl(settings_.background);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(renderer_);
  for (const DrawItem& item : items) {
    if (item.clip) {
      SDL_Rect clip = ClipRect(*item.clip);
      if (clip.w <= 0 || clip.h <= 0) continue;
      SDL_RenderSetClipRect(renderer_, &clip);
    } else {
      SDL_RenderSetClipRect(renderer_, nullptr);
    }
    if (!item.shape.Empty()) DrawFan(item);
    if (!item.text.empty()) DrawText(item);
  }
  // The clip is renderer state and would otherwise carry over into whatever the caller draws next.
  SDL_RenderSetClipRect(renderer_, nullptr);
  DropUnusedTexts();
}

}  // namespace render
