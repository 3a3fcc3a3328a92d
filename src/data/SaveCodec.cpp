/*
 * Turns single values into the save file's JSON text and back. The record templates in the header
 * call these field by field: the writers append to one shared string and leave keys and commas to
 * the caller, while the readers take one parsed element with its path. A reader that cannot accept
 * its element ends in Fail, which throws, so no partial value is returned. Nothing is kept between
 * calls.
 */
#include "data/SaveCodec.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "data/JsonSerializationError.h"

namespace game {
namespace {

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at text[i], or 0 when it is not one.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  // Compared as unsigned bytes; where char is signed, 0xC3 would be negative and fail the range
  // tests below.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // 0x80 to 0xBF cannot start a sequence, and 0xC0 and 0xC1 could only start an overlong two-byte
  // form.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // Narrows the second byte so that a character that fits in two bytes is not accepted in three:
    // E0 80 80 fails, E0 A0 80 passes.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    // Keeps the result at or below U+10FFFF, the last code point.
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Has to come before the reads below, which would otherwise run past the end of a cut-off
  // sequence.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!IsContinuation(byte(i + k))) return 0;
  }
  return length;
}

}  // namespace

void SaveCodec::WriteInt(std::string& out, std::int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters, and to_chars adds no terminator.
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// Shortest round-trip digits, always with a decimal point or an exponent so that the value
// reads as a float. Plain notation from 1e-4 up to 1e15, outside that the exponent form
// ("1E+15", "1E-05"); the special values go as strings, which JSON numbers cannot carry.
void SaveCodec::WriteFloat(std::string& out, float value) {
  if (std::isnan(value)) {
    out += "\"NaN\"";
    return;
  }
  if (std::isinf(value)) {
    out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    return;
  }
  char buffer[64];
  const float magnitude = std::fabs(value);
  // Zero is tested separately because it lies below 1e-4; it comes out as "0.0", and negative zero
  // as "-0.0".
  if (magnitude == 0.0f || (magnitude >= 1e-4f && magnitude < 1e15f)) {
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    const std::string_view text(buffer, result.ptr - buffer);
    out += text;
    if (text.find('.') == std::string_view::npos) out += ".0";
    return;
  }
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  for (char* c = buffer; c != result.ptr; ++c) {
    if (*c == 'e') *c = 'E';
  }
  out.append(buffer, result.ptr);
}

void SaveCodec::WriteString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = Utf8Length(text, i);
      if (length == 0) {
        // U+FFFD in UTF-8. Only one byte is skipped, so in C3 followed by 'a' the C3 is replaced
        // and the 'a' is kept.
        out += "\xEF\xBF\xBD";
        ++i;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}

int SaveCodec::ReadInt(const nlohmann::json& json, const JsonPath& path) {
  // The parser stores non-negative numbers as unsigned, and is_number_integer is true for those
  // too, so this test comes first; get_ref must name the type actually stored. 2147483648 fails
  // here, while 5.0 is a float to the parser and ends at "Expected integer".
  if (json.is_number_unsigned()) {
    const auto value = json.get_ref<const nlohmann::json::number_unsigned_t&>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
      Fail("Integer out of range", path);
    }
    return static_cast<int>(value);
  }
  if (json.is_number_integer()) {
    const auto value = json.get_ref<const nlohmann::json::number_integer_t&>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
      Fail("Integer out of range", path);
    }
    return static_cast<int>(value);
  }
  Fail("Expected integer", path);
}

// The document holds the number as a double; narrowing that to float can land one float
// off the written digits (double rounding), so a neighbour whose own shortest digits give
// the same double wins.
float SaveCodec::ReadFloat(const nlohmann::json& json, const JsonPath& path) {
  if (json.is_string()) {
    const auto& text = json.get_ref<const std::string&>();
    if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<float>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    Fail("Expected number", path);
  }
  if (!json.is_number()) Fail("Expected number", path);
  const double value = json.get<double>();
  if (!std::isfinite(value)) return static_cast<float>(value);
  constexpr double kMax = std::numeric_limits<float>::max();
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  const float nearest = static_cast<float>(value);
  // True when the candidate's shortest digits, parsed as a double, give exactly the document's
  // value: for 0.1 the nearest float writes "0.1" and matches at once.
  const auto writesAs = [value](float candidate) {
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, candidate);
    double back = 0;
    std::from_chars(buffer, written.ptr, back);
    return back == value;
  };
  if (writesAs(nearest)) return nearest;
  for (float candidate : {std::nextafter(nearest, -std::numeric_limits<float>::infinity()),
                          std::nextafter(nearest, std::numeric_limits<float>::infinity())}) {
    if (writesAs(candidate)) return candidate;
  }
  // Nothing matches when the text has more digits than a float needs, as in 0.12345678901; plain
  // rounding then decides.
  return nearest;
}

void SaveCodec::Fail(std::string_view what, const JsonPath& path) {
  std::string message(what);
  message += " at path: ";
  message += path.ToString();
  throw JsonSerializationError(message);
}

}  // namespace game
