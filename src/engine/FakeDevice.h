#pragma once

#include <string>
#include <vector>

#include "engine/Device.h"

namespace engine {

// A device for tests: every fact settable, every request recorded.
class FakeDevice : public Device {
 public:
  struct Vibration {
    int milliseconds;
    int amplitude;
    bool operator==(const Vibration&) const = default;
  };

  std::string Model() const override { return model; }
  std::string SystemLanguage() const override { return systemLanguage; }
  std::string CultureName() const override { return cultureName; }
  DevicePlatform Platform() const override { return platform; }
  std::string AppVersion() const override { return appVersion; }
  ScreenResolution Screen() const override { return screen; }
  NetworkReachability Reachability() const override { return reachability; }
  void OpenURL(std::string_view url) override { openedUrls.emplace_back(url); }
  std::string Clipboard() const override { return clipboard; }
  void SetClipboard(std::string_view text) override { clipboard = std::string(text); }
  void Vibrate(int milliseconds, int amplitude) override {
    vibrations.push_back({milliseconds, amplitude});
  }
  void Quit() override { ++quitCount; }

  std::string model = "Test Phone";
  std::string systemLanguage = "English";
  std::string cultureName = "en-US";
  DevicePlatform platform = DevicePlatform::Android;
  std::string appVersion = "1.0.0";
  ScreenResolution screen{1080, 1920, 60};
  NetworkReachability reachability = NetworkReachability::ViaLocalNetwork;
  std::string clipboard;

  std::vector<std::string> openedUrls;
  std::vector<Vibration> vibrations;
  int quitCount = 0;
};

}  // namespace engine
