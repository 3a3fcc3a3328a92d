#pragma once

#include <optional>
#include <string>

namespace game {

// The saved options.
struct Option_Data {
  Option_Data();

  bool vibrate = true;
  bool effect = true;    // effect sounds
  bool sound = true;     // background music
  bool quality = false;  // low-quality mode
  bool push = true;      // local notifications
  std::optional<std::string> language;

  // The device culture's language part: "en" for "en-US".
  static std::string DeviceLanguage();
};

}  // namespace game
