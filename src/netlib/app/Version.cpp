#include "netlib/app/Version.h"

#include <charconv>
#include <vector>

namespace App {

std::optional<Version> Version::TryParse(std::string_view text) {
  std::vector<int32_t> parts;
  size_t pos = 0;
  while (true) {
    size_t dot = text.find('.', pos);
    std::string_view part = text.substr(pos, dot == std::string_view::npos ? dot : dot - pos);
    if (part.empty() || parts.size() == 4) return std::nullopt;
    for (char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
    }
    int32_t n = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
    if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
    parts.push_back(n);
    if (dot == std::string_view::npos) break;
    pos = dot + 1;
  }
  if (parts.size() < 2) return std::nullopt;
  Version v;
  v.Major = parts[0];
  v.Minor = parts[1];
  if (parts.size() > 2) v.Build = parts[2];
  if (parts.size() > 3) v.Revision = parts[3];
  return v;
}

std::string Version::ToString() const {
  std::string text = std::to_string(Major) + "." + std::to_string(Minor);
  if (Build >= 0) {
    text += "." + std::to_string(Build);
    if (Revision >= 0) text += "." + std::to_string(Revision);
  }
  return text;
}

}  // namespace App
