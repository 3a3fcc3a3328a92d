#pragma once

#include <string>

#include "engine/Device.h"

namespace App {

// The platform text the game server expects in the login data.
class Device {
 public:
  // "android" for Android and the Windows editor, "ios" for the iPhone, otherwise the
  // platform's name.
  static std::string ToServerPlatformString(engine::DevicePlatform platform);
};

}  // namespace App
