#include "core/StringHandler.h"

#include <charconv>
#include <cmath>

namespace game {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// from_chars takes no leading '+', which the invariant culture allows.
std::string_view DropPlus(std::string_view text) {
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
    text.remove_prefix(1);
  }
  return text;
}

}  // namespace

bool StringHandler::TryParseInt(std::string_view text, std::int32_t& value) {
  text = DropPlus(Trim(text));
  if (text.empty()) return false;
  std::int32_t parsed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

bool StringHandler::TryParseFloat(std::string_view text, float& value) {
  text = DropPlus(Trim(text));
  if (text.empty()) return false;
  float parsed = 0;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  // Table texts are finite numbers; "inf" and "nan" are not something a table means.
  if (!std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

std::string StringHandler::BadText(std::string_view what, std::string_view text) {
  std::string message = "Etc value is not ";
  message += what;
  message += ": '";
  message += text;
  message += "'";
  return message;
}

}  // namespace game
