#include "engine/Screen.h"

#include "engine/World.h"

namespace engine {

namespace {

Screen::State& S() {
  return World::Current().Extension<Screen::State>();
}

}  // namespace

int Screen::Width() {
  return S().width;
}
int Screen::Height() {
  return S().height;
}
bool Screen::FullScreen() {
  return S().fullScreen;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
  State& s = S();
  // Negative sizes are stored as 0, so the default safe area never has a negative extent.
  s.width = width < 0 ? 0 : width;
  s.height = height < 0 ? 0 : height;
  s.fullScreen = fullScreen;
}

Rect Screen::SafeArea() {
  const State& s = S();
  // SetResolution leaves a set area alone, so it stays until ResetSafeArea; otherwise the area
  // follows the current size.
  if (s.safeArea) return *s.safeArea;
  return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}
void Screen::SetSafeArea(Rect area) {
  S().safeArea = area;
}
void Screen::ResetSafeArea() {
  S().safeArea.reset();
}

ScreenOrientation Screen::Orientation() {
  return S().orientation;
}
void Screen::SetOrientation(ScreenOrientation orientation) {
  S().orientation = orientation;
}

int Screen::SleepTimeout() {
  return S().sleepTimeout;
}
void Screen::SetSleepTimeout(int timeout) {
  S().sleepTimeout = timeout;
}
int Screen::TargetFrameRate() {
  return S().targetFrameRate;
}
void Screen::SetTargetFrameRate(int fps) {
  S().targetFrameRate = fps;
}
int Screen::VSyncCount() {
  return S().vSyncCount;
}
void Screen::SetVSyncCount(int count) {
  S().vSyncCount = count < 0 ? 0 : count;
}

}  // namespace engine
