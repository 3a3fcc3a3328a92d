#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace render {

// The text as the font can draw it: a character the font lacks becomes a look-alike it has
// (the full-width won sign of the price texts becomes the plain won sign), so that it is not
// drawn as a box. The game's texts themselves stay as they are; only the drawing changes.
// Broken UTF-8 is passed through untouched.
std::string WithDrawableGlyphs(std::string_view text, const std::function<bool(char32_t)>& fontHas);

}  // namespace render
