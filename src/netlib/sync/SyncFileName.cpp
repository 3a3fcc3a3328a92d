#include "netlib/sync/SyncFileName.h"

#include <fmt/format.h>

#include <stdexcept>

namespace AppSync {

bool SyncFileName::IsSafe(std::string_view name) {
  if (name.empty()) return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

void SyncFileName::Check(std::string_view name) {
  if (!IsSafe(name)) throw std::invalid_argument("Unsafe file name: \"" + Printable(name) + "\"");
}

std::string SyncFileName::Printable(std::string_view name) {
  std::string out;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f) {
      out += fmt::format("\\x{:02x}", static_cast<unsigned>(c));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace AppSync
