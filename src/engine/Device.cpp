#include "engine/Device.h"

#include <array>
#include <utility>

namespace engine {

std::string_view RuntimePlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::Android:
      return "Android";
    case RuntimePlatform::IPhonePlayer:
      return "IPhonePlayer";
    case RuntimePlatform::WindowsEditor:
      return "WindowsEditor";
    case RuntimePlatform::LinuxPlayer:
      return "LinuxPlayer";
    case RuntimePlatform::WindowsPlayer:
      return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer:
      return "OSXPlayer";
  }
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
  for (const auto& [c, name] : kNames) {
    if (c == code) return std::string(name);
  }
  return "Unknown";
}

}  // namespace engine
