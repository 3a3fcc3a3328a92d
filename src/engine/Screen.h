#pragma once

#include <optional>

#include "engine/Rect.h"

namespace engine {

class World;

enum class ScreenOrientation {
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  AutoRotation
};

// The current world's screen: size in pixels, safe area, orientation, sleep and frame-rate
// settings. Nothing is shown; the values are recorded for the game and a renderer to read,
// and a test or platform layer sets what the device reports.
class Screen {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  static int Width();
  static int Height();
  static bool FullScreen();
  static void SetResolution(int width, int height, bool fullScreen);

  // The whole screen unless the device reports a smaller one.
  static Rect SafeArea();
  static void SetSafeArea(Rect area);
  static void ResetSafeArea();

  static ScreenOrientation Orientation();
  static void SetOrientation(ScreenOrientation orientation);

  static int SleepTimeout();
  static void SetSleepTimeout(int timeout);
  // 0 means "as fast as the display allows".
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static int VSyncCount();
  static void SetVSyncCount(int count);

  // Per-world values behind the statics above.
  struct State {
    explicit State(World&) {}
    int width = 1080;
    int height = 1920;
    bool fullScreen = true;
    std::optional<Rect> safeArea;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    int sleepTimeout = kSystemSetting;
    int targetFrameRate = -1;
    int vSyncCount = 1;
  };
};

}  // namespace engine
