#include "netlib/common/Base64.h"

#include <array>

namespace Pallomir::Common {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeReverse() {
  std::array<int8_t, 256> table{};
  for (auto& v : table) v = -1;
  for (int i = 0; i < 64; ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}

constexpr auto kReverse = MakeReverse();

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

[[noreturn]] void Invalid() {
  throw std::invalid_argument("Invalid Base64 text");
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t n = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += kAlphabet[n >> 6 & 63];
    out += kAlphabet[n & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest == 1) {
    uint32_t n = at(i) << 16;
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += "==";
  } else if (rest == 2) {
    uint32_t n = at(i) << 16 | at(i + 1) << 8;
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += kAlphabet[n >> 6 & 63];
    out += '=';
  }
  return out;
}

Bytes Base64::Decode(std::string_view text) {
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  uint32_t quad = 0;
  int count = 0;    // symbols in the current quad, padding included
  int padding = 0;  // "=" seen; only more "=" or white space may follow
  for (char c : text) {
    if (IsSpace(c)) continue;
    if (c == '=') {
      if (count < 2) Invalid();
      ++padding;
      ++count;
      quad <<= 6;
    } else {
      if (padding > 0) Invalid();
      int8_t v = kReverse[static_cast<unsigned char>(c)];
      if (v < 0) Invalid();
      quad = quad << 6 | static_cast<uint32_t>(v);
      ++count;
    }
    if (count == 4) {
      out.push_back(static_cast<uint8_t>(quad >> 16));
      if (padding < 2) out.push_back(static_cast<uint8_t>(quad >> 8));
      if (padding < 1) out.push_back(static_cast<uint8_t>(quad));
      quad = 0;
      count = 0;
      if (padding > 0) padding = 3;  // the text must end here
    }
  }
  if (count != 0) Invalid();
  return out;
}

}  // namespace Pallomir::Common
