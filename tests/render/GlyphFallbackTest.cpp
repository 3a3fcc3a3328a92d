#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>

#include "core/Extensions.h"
#include "render/GlyphFallback.h"
#include "render/RenderSettings.h"

namespace {

TEST(GlyphFallback, APriceSignTheFontLacksIsDrawnAsItsLookAlike) {
  auto lacksFullWidth = [](char32_t c) { return c != U'\uFFE6'; };
  const std::string price = game::Extensions::PriceString(4900);
  EXPECT_EQ(render::WithDrawableGlyphs(price, lacksFullWidth), "\u20A94,900");
  // A font that has the sign, or lacks the look-alike too, draws the text as it is; other
  // texts and broken UTF-8 pass untouched.
  EXPECT_EQ(render::WithDrawableGlyphs(price, [](char32_t) { return true; }), price);
  EXPECT_EQ(render::WithDrawableGlyphs(price, [](char32_t) { return false; }), price);
  for (const std::string text : {"Caf\u00E9 \u00D72", "\xEF\xBF", "\xEF\x41\x41 x", ""}) {
    EXPECT_EQ(render::WithDrawableGlyphs(text, lacksFullWidth), text);
  }
}

TEST(GlyphFallback, TheGameFontHasTheLookAlike) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  TTF_Font* font = TTF_OpenFont(ORVESSA_DEFAULT_FONT, 28);
  ASSERT_NE(font, nullptr) << "install fonts-dejavu-core: " << TTF_GetError();
  EXPECT_NE(TTF_GlyphIsProvided32(font, 0x20A9), 0);
  TTF_CloseFont(font);
  TTF_Quit();
}

}  // namespace
