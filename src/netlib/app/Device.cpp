#include "netlib/app/Device.h"

namespace App {

std::string Device::ToServerPlatformString(engine::DevicePlatform platform) {
  switch (platform) {
    case engine::DevicePlatform::Android:
    case engine::DevicePlatform::WindowsEditor:
      return "android";
    case engine::DevicePlatform::IPhone:
      return "ios";
    default:
      return std::string(engine::DevicePlatformName(platform));
  }
}

}  // namespace App
