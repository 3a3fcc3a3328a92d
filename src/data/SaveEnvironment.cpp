/*
 * Supplies the current UTC time, the UTC date and the device culture to the save records. Each is
 * taken from the installed source if there is one, otherwise from the system clock or the process
 * locale. The two sources are shared by the whole process without a lock, so set them before other
 * threads read.
 */
#include "data/SaveEnvironment.h"

#include <cstdlib>
#include <utility>

namespace game {
namespace {

SaveEnvironment::ClockSource& Clock() {
  // Built on first use, so static objects elsewhere may ask for the time before main starts.
  static SaveEnvironment::ClockSource source;
  return source;
}

SaveEnvironment::CultureSource& Culture() {
  static SaveEnvironment::CultureSource source;
  return source;
}

// The POSIX locale ("en_US.UTF-8") in culture form ("en-US"); "C" and "POSIX" mean no
// preference, for which English serves.
std::string ProcessCulture() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string text(value);
    text = text.substr(0, text.find_first_of(".@"));
    // Stops instead of trying the next variable: LC_ALL=C gives "en-US" even when LANG is de_DE.
    if (text == "C" || text == "POSIX" || text.empty()) break;
    for (char& c : text) {
      if (c == '_') c = '-';
    }
    return text;
  }
  return "en-US";
}

}  // namespace

engine::DateTime SaveEnvironment::UtcNow() {
  const auto& source = Clock();
  engine::DateTime now = source ? source() : engine::DateTime::FromSystemClockUtc();
  // The kind is set whatever the source returned, so a source must hand over UTC time.
  return engine::DateTime::SpecifyKind(now, engine::DateTimeKind::Utc);
}

engine::DateTime SaveEnvironment::UtcToday() {
  return engine::DateTime::SpecifyKind(UtcNow().Date(), engine::DateTimeKind::Utc);
}

std::string SaveEnvironment::CultureName() {
  const auto& source = Culture();
  return source ? source() : ProcessCulture();
}

void SaveEnvironment::SetClock(ClockSource source) {
  Clock() = std::move(source);
}

void SaveEnvironment::SetCulture(CultureSource source) {
  Culture() = std::move(source);
}

}  // namespace game
