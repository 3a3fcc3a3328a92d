#include "render/GlyphFallback.h"

#include <array>
#include <utility>

namespace render {
namespace {

// Characters of the game's texts that common fonts lack, each with a look-alike.
constexpr std::array<std::pair<char32_t, char32_t>, 1> kLookAlikes{{
    {U'\uFFE6', U'\u20A9'},  // full-width won sign, won sign
}};

// The look-alikes are all in the basic plane: three bytes each.
void Append(std::string& out, char32_t c) {
  out += static_cast<char>(0xE0 | (c >> 12));
  out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

std::string WithDrawableGlyphs(std::string_view text,
                               const std::function<bool(char32_t)>& fontHas) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Only the three-byte forms hold the characters that are swapped; the rest is copied.
    if ((lead & 0xF0) != 0xE0 || i + 2 >= text.size()) {
      out += text[i++];
      continue;
    }
    const auto b1 = static_cast<unsigned char>(text[i + 1]);
    const auto b2 = static_cast<unsigned char>(text[i + 2]);
    if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) {
      out += text[i++];
      continue;
    }
    const char32_t c = (static_cast<char32_t>(lead & 0x0F) << 12) |
                       (static_cast<char32_t>(b1 & 0x3F) << 6) | (b2 & 0x3F);
    char32_t drawn = c;
    for (const auto& [missing, alike] : kLookAlikes) {
      if (c == missing && !fontHas(c) && fontHas(alike)) drawn = alike;
    }
    if (drawn == c) {
      out.append(text.substr(i, 3));
    } else {
      Append(out, drawn);
    }
    i += 3;
  }
  return out;
}

}  // namespace render
