#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class DevicePlatform {
  Android,
  IPhone,
  WindowsEditor,
  LinuxDesktop,
  WindowsDesktop,
  MacDesktop
};
std::string_view DevicePlatformName(DevicePlatform platform);

enum class NetworkReachability { NotReachable, ViaCarrierData, ViaLocalNetwork };

struct ScreenResolution {
  int width = 0;
  int height = 0;
  int refreshRate = 0;
};

// Facts about the device and the app, and the few things the game asks of the phone.
class Device {
 public:
  virtual ~Device() = default;

  virtual std::string Model() const = 0;
  // The system language's English name ("English", "Korean") and culture name ("en-US").
  virtual std::string SystemLanguage() const = 0;
  virtual std::string CultureName() const = 0;
  virtual DevicePlatform Platform() const = 0;
  virtual std::string AppVersion() const = 0;
  virtual ScreenResolution Screen() const = 0;
  virtual NetworkReachability Reachability() const = 0;

  virtual void OpenURL(std::string_view url) = 0;
  virtual std::string Clipboard() const = 0;
  virtual void SetClipboard(std::string_view text) = 0;
  // One-shot vibration; amplitude on the scale 1 to 255.
  virtual void Vibrate(int milliseconds, int amplitude) = 0;
  virtual void Quit() = 0;
};

// English name of a language code ("ko" -> "Korean"); "Unknown" for codes not listed.
std::string LanguageNameOfCode(std::string_view code);

}  // namespace engine
