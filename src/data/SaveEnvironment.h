#pragma once

#include <functional>
#include <string>

#include "engine/DateTime.h"

namespace game {

// Where the save records take "now" and the device culture from when they are made or reset.
// The data manager points both at the engine world's clock and device info; until then the
// system clock and the process locale serve, and tests set fixed sources.
class SaveEnvironment {
 public:
  using ClockSource = std::function<engine::DateTime()>;
  using CultureSource = std::function<std::string()>;

  // A UTC value.
  static engine::DateTime UtcNow();
  // today's UTC date at 00:00, UTC kind.
  static engine::DateTime UtcToday();
  // A culture name such as "en-US".
  static std::string CultureName();

  // An empty source restores the default.
  static void SetClock(ClockSource source);
  static void SetCulture(CultureSource source);
};

}  // namespace game
