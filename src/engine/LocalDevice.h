#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "engine/Device.h"

namespace engine {

// The desktop player's device: facts from the host system, links handed to the desktop's
// opener, a clipboard of its own, vibrations written to the log.
class LocalDevice : public Device {
 public:
  // `locale` is a POSIX locale name ("ko_KR.UTF-8"); by default LC_ALL, LC_MESSAGES, LANG.
  explicit LocalDevice(std::optional<std::string> locale = std::nullopt);

  std::string Model() const override;
  std::string SystemLanguage() const override;
  std::string CultureName() const override;
  DevicePlatform Platform() const override { return DevicePlatform::LinuxDesktop; }
  std::string AppVersion() const override;
  ScreenResolution Screen() const override;
  NetworkReachability Reachability() const override {
    return offline_ ? NetworkReachability::NotReachable : NetworkReachability::ViaLocalNetwork;
  }
  void OpenURL(std::string_view url) override;
  std::string Clipboard() const override;
  void SetClipboard(std::string_view text) override;
  void Vibrate(int milliseconds, int amplitude) override;
  void Quit() override;

  // The window's size, set by the renderer when there is one.
  void SetScreen(ScreenResolution screen);
  // Reports no network (the "network.offline" setting).
  void SetOffline(bool offline) { offline_ = offline; }
  // What Quit runs; without one, Quit asks the current world to quit.
  void SetQuitHandler(std::function<void()> handler);

 private:
  std::string languageCode_;
  std::string culture_;
  mutable std::mutex mutex_;
  ScreenResolution screen_{720, 1280, 60};
  std::string clipboard_;
  std::function<void()> quit_;
  bool offline_ = false;
};

}  // namespace engine
