/*
 * Turns device platforms and language codes into fixed English names, with "Unknown" as the answer
 * for anything not covered.
 */
#include "engine/Device.h"

#include <array>
#include <utility>

namespace engine {

std::string_view DevicePlatformName(DevicePlatform platform) {
  switch (platform) {
    case DevicePlatform::Android:
      return "Android";
    case DevicePlatform::IPhone:
      return "IPhone";
    case DevicePlatform::WindowsEditor:
      return "WindowsEditor";
    case DevicePlatform::LinuxDesktop:
      return "LinuxDesktop";
    case DevicePlatform::WindowsDesktop:
      return "WindowsDesktop";
    case DevicePlatform::MacDesktop:
      return "MacDesktop";
  }
  // The switch has no default, so only a value outside the enumerators, such as one cast from an
  // integer, gets here.
  return "Unknown";
}

std::string LanguageNameOfCode(std::string_view code) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kNames{{
      {"en", "English"},
      {"ko", "Korean"},
      {"ja", "Japanese"},
      {"zh", "Chinese"},
      {"de", "German"},
      {"fr", "French"},
      {"es", "Spanish"},
      {"pt", "Portuguese"},
      {"ru", "Russian"},
      {"it", "Italian"},
      {"vi", "Vietnamese"},
      {"th", "Thai"},
      {"id", "Indonesian"},
      {"tr", "Turkish"},
      {"nl", "Dutch"},
      {"pl", "Polish"},
  }};
  // The match is exact and case-sensitive: "ko" gives "Korean", while "KO" or "ko-KR" ends at
  // "Unknown".
  for (const auto& [c, name] : kNames) {
    if (c == code) return std::string(name);
  }
  return "Unknown";
}

}  // namespace engine
