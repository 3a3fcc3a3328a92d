/*
 * Estimates a label's size from its string and font size alone. Width decodes the UTF-8 text and
 * sums advances line by line, while height only counts newline bytes.
 */
#include "engine/Text.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// Decodes one UTF-8 sequence at i (advancing it); bad bytes count as one character each.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  // A sequence cut off by the end of the string consumes just its lead byte, so reading never runs
  // past the end.
  if (i + extra >= s.size()) {
    ++i;
    return extra == 0 ? c : 0xFFFD;
  }
  // The lead byte keeps 5, 4 or 3 payload bits: with two bytes to follow, 0x3F >> 2 gives the mask
  // 0x0F.
  uint32_t cp = extra == 0 ? c : (c & (0x3Fu >> extra));
  for (size_t k = 1; k <= extra; ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
  i += extra + 1;
  return cp;
}

bool IsWide(uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
         (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0x1F300 && cp <= 0x1FAFF);
}

}  // namespace

float Text::PreferredWidth() const {
  float widest = 0, line = 0;
  for (size_t i = 0; i < text_.size();) {
    uint32_t cp = NextCodePoint(text_, i);
    if (cp == '\n') {
      widest = std::max(widest, line);
      line = 0;
      continue;
    }
    line += fontSize_ * (IsWide(cp) ? 1.0f : kNarrowAdvance);
  }
  // The last line has no newline to close it.
  return std::max(widest, line);
}

float Text::PreferredHeight() const {
  if (text_.empty()) return 0;
  int lines = 1 + static_cast<int>(std::count(text_.begin(), text_.end(), '\n'));
  return static_cast<float>(lines) * fontSize_ * kLineHeight;
}

}  // namespace engine
