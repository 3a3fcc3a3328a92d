#include "netlib/common/Utf8.h"

#include <cstdint>
#include <cstring>

namespace Pallomir::Common {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct Sequence {
  size_t length;  // bytes taken: the whole character, or the ill-formed prefix
  bool valid;
};

// The sequence that starts with a byte of 0x80 or more at `i`.
Sequence ReadMultiByte(std::string_view bytes, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  unsigned char c = byte(i);
  int need = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    need = 1;
  } else if (c >= 0xE0 && c <= 0xEF) {
    need = 2;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    need = 3;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return {1, false};
  }
  size_t j = i + 1;
  int got = 0;
  while (got < need && j < bytes.size()) {
    unsigned char t = byte(j);
    if (t < lo || t > hi) break;
    lo = 0x80;
    hi = 0xBF;
    ++j;
    ++got;
  }
  return {j - i, got == need};
}

std::string Mend(std::string_view bytes, size_t validPrefix) {
  std::string out;
  out.reserve(bytes.size() + 16);
  out.append(bytes.substr(0, validPrefix));
  size_t i = validPrefix;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      out += bytes[i++];
      continue;
    }
    Sequence s = ReadMultiByte(bytes, i);
    if (s.valid)
      out.append(bytes.substr(i, s.length));
    else
      out += kReplacement;
    i += s.length;
  }
  return out;
}

}  // namespace

size_t Utf8::ValidPrefix(std::string_view bytes) {
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    // Plain ASCII, eight bytes at a time.
    while (i + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, bytes.data() + i, 8);
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i == n) break;
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    Sequence s = ReadMultiByte(bytes, i);
    if (!s.valid) return i;
    i += s.length;
  }
  return n;
}

std::string Utf8::Sanitize(std::string_view bytes) {
  size_t valid = ValidPrefix(bytes);
  if (valid == bytes.size()) return std::string(bytes);
  return Mend(bytes, valid);
}

std::string Utf8::Sanitize(std::string&& bytes) {
  size_t valid = ValidPrefix(bytes);
  if (valid == bytes.size()) return std::move(bytes);
  return Mend(bytes, valid);
}

int64_t Utf8::Length(std::string_view text) {
  int64_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace Pallomir::Common
