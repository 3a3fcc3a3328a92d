#include "netlib/sync/SyncText.h"

#include <algorithm>
#include <cctype>

namespace AppSync {

std::string SyncText::ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  if (from.empty()) return text;
  size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
  return text;
}

bool SyncText::IsNullOrWhiteSpace(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string SyncText::GeneralDate(const engine::DateTime& time) {
  return time.Format("MM/dd/yyyy HH:mm:ss");
}

}  // namespace AppSync
