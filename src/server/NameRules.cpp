#include "server/NameRules.h"

#include <cstdint>

namespace server {

namespace {

// Decodes one code point at `i`, advancing `i`; false for ill-formed UTF-8.
bool NextCodePoint(std::string_view s, size_t& i, uint32_t& cp) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  size_t need;
  uint32_t min;
  if (c < 0x80) {
    cp = c;
    ++i;
    return true;
  } else if ((c & 0xE0) == 0xC0) {
    need = 1, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    need = 2, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    need = 3, cp = c & 0x07, min = 0x10000;
  } else {
    return false;
  }
  if (i + need >= s.size()) return false;
  for (size_t k = 1; k <= need; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  i += need + 1;
  return true;
}

bool IsControl(uint32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

bool IsSpace(uint32_t cp) {
  return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200B) ||
         cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000 ||
         cp == 0xFEFF;
}

}  // namespace

bool NameRules::IsValidNickName(std::string_view nickName) {
  size_t i = 0, count = 0;
  uint32_t cp = 0, first = 0, last = 0;
  while (i < nickName.size()) {
    if (!NextCodePoint(nickName, i, cp) || IsControl(cp)) return false;
    if (count == 0) first = cp;
    last = cp;
    if (++count > kMaxNickNameChars) return false;
  }
  return count >= kMinNickNameChars && !IsSpace(first) && !IsSpace(last);
}

bool NameRules::IsValidUniqueId(std::string_view uniqueId) {
  if (uniqueId.empty() || uniqueId.size() > kMaxUniqueIdBytes) return false;
  for (char c : uniqueId) {
    if (c < 0x21 || c > 0x7E) return false;
  }
  return true;
}

bool NameRules::IsValidTableName(std::string_view name) {
  if (name.empty() || name.size() > kMaxTableNameBytes) return false;
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (!alpha(name[0])) return false;
  for (char c : name) {
    if (!alpha(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

}  // namespace server
