/*
 * Compares dotted version numbers and names install states. IsNewerVersion has Parts split each
 * text into numbers, then compares them from left to right.
 */
#include "engine/Store.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace engine {

namespace {

std::vector<long> Parts(std::string_view text, bool& ok) {
  std::vector<long> parts;
  ok = !text.empty();
  while (ok && !text.empty()) {
    const size_t dot = text.find('.');
    const std::string_view part = text.substr(0, dot);
    long value = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be a number, so "3b" or the gap in "1..2" fails and ends the loop.
    ok = ec == std::errc() && end == part.data() + part.size() && !part.empty();
    parts.push_back(value);
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return parts;
}

}  // namespace

bool IsNewerVersion(std::string_view candidate, std::string_view current) {
  bool candidateOk = false;
  bool currentOk = false;
  std::vector<long> a = Parts(candidate, candidateOk);
  std::vector<long> b = Parts(current, currentOk);
  // An unreadable candidate is never newer, while a readable one beats an unreadable current
  // version.
  if (!candidateOk) return false;
  if (!currentOk) return true;
  // Padding with zeros makes "1.2" equal "1.2.0"; unpadded, the longer list would win. Numeric
  // parts put "1.10" above "1.9".
  const size_t n = std::max(a.size(), b.size());
  a.resize(n, 0);
  b.resize(n, 0);
  return a > b;
}

std::string_view InstallStatusName(InstallStatus status) {
  switch (status) {
    case InstallStatus::Unknown:
      return "Unknown";
    case InstallStatus::Pending:
      return "Pending";
    case InstallStatus::Downloading:
      return "Downloading";
    case InstallStatus::Downloaded:
      return "Downloaded";
    case InstallStatus::Installing:
      return "Installing";
    case InstallStatus::Installed:
      return "Installed";
    case InstallStatus::Failed:
      return "Failed";
    case InstallStatus::Canceled:
      return "Canceled";
  }
  return "Unknown";
}

}  // namespace engine
