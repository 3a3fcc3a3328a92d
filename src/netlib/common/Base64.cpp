#include "netlib/common/Base64.h"

#include <array>
#include <cstdint>

namespace Pallomir::Common {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Symbol values are 0..63; every other entry is 64 or more, so one OR over a quad
// tells whether the quad can take the fast path.
constexpr uint8_t kInvalid = 0xFF;
constexpr uint8_t kSpace = 0xFE;
constexpr uint8_t kPad = 0xFD;

constexpr std::array<uint8_t, 256> MakeReverse(Base64::Spaces spaces) {
  std::array<uint8_t, 256> table{};
  for (auto& v : table) v = kInvalid;
  for (int i = 0; i < 64; ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<uint8_t>(i);
  table['\t'] = table['\r'] = table['\n'] = kSpace;
  table[' '] = spaces == Base64::Spaces::Plus ? uint8_t{62} : kSpace;
  table['='] = kPad;
  return table;
}

constexpr auto kSkipSpaces = MakeReverse(Base64::Spaces::Skip);
constexpr auto kSpacesArePlus = MakeReverse(Base64::Spaces::Plus);

[[noreturn]] void Invalid() {
  throw std::invalid_argument("Invalid Base64 text");
}

// Decodes into `out`, which has room for text.size() / 4 * 3 bytes; returns how
// many it wrote.
size_t DecodeInto(std::string_view text, uint8_t* out, const std::array<uint8_t, 256>& table) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  size_t o = 0;
  uint32_t quad = 0;
  int count = 0;    // symbols in the current quad, padding included
  int padding = 0;  // "=" seen; only more "=" or white space may follow
  while (i < n) {
    if (count == 0 && padding == 0) {
      for (; i + 4 <= n; i += 4, o += 3) {
        uint32_t a = table[in[i]], b = table[in[i + 1]], c = table[in[i + 2]], d = table[in[i + 3]];
        if ((a | b | c | d) >= 64) break;
        uint32_t v = a << 18 | b << 12 | c << 6 | d;
        out[o] = static_cast<uint8_t>(v >> 16);
        out[o + 1] = static_cast<uint8_t>(v >> 8);
        out[o + 2] = static_cast<uint8_t>(v);
      }
      if (i == n) break;
    }
    // One symbol at a time through white space, padding and the last quad.
    uint8_t v = table[in[i++]];
    if (v == kSpace) continue;
    if (v == kPad) {
      if (count < 2) Invalid();
      ++padding;
      ++count;
      quad <<= 6;
    } else {
      if (v == kInvalid || padding > 0) Invalid();
      quad = quad << 6 | v;
      ++count;
    }
    if (count == 4) {
      out[o++] = static_cast<uint8_t>(quad >> 16);
      if (padding < 2) out[o++] = static_cast<uint8_t>(quad >> 8);
      if (padding < 1) out[o++] = static_cast<uint8_t>(quad);
      quad = 0;
      count = 0;
      if (padding > 0) padding = 3;  // the text must end here
    }
  }
  if (count != 0) Invalid();
  return o;
}

const std::array<uint8_t, 256>& TableFor(Base64::Spaces spaces) {
  return spaces == Base64::Spaces::Plus ? kSpacesArePlus : kSkipSpaces;
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
  std::string out((bytes.size() + 2) / 3 * 4, '\0');
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  char* p = out.data();
  const size_t n = bytes.size();
  size_t i = 0;
  for (; i + 3 <= n; i += 3, p += 4) {
    uint32_t v = uint32_t{in[i]} << 16 | uint32_t{in[i + 1]} << 8 | in[i + 2];
    p[0] = kAlphabet[v >> 18];
    p[1] = kAlphabet[v >> 12 & 63];
    p[2] = kAlphabet[v >> 6 & 63];
    p[3] = kAlphabet[v & 63];
  }
  if (size_t rest = n - i; rest > 0) {
    uint32_t v = uint32_t{in[i]} << 16 | (rest == 2 ? uint32_t{in[i + 1]} << 8 : 0);
    p[0] = kAlphabet[v >> 18];
    p[1] = kAlphabet[v >> 12 & 63];
    p[2] = rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
    p[3] = '=';
  }
  return out;
}

Bytes Base64::Decode(std::string_view text, Spaces spaces) {
  Bytes out(text.size() / 4 * 3);
  out.resize(DecodeInto(text, out.data(), TableFor(spaces)));
  return out;
}

std::string Base64::DecodeText(std::string_view text, Spaces spaces) {
  std::string out(text.size() / 4 * 3, '\0');
  out.resize(DecodeInto(text, reinterpret_cast<uint8_t*>(out.data()), TableFor(spaces)));
  return out;
}

}  // namespace Pallomir::Common
