/*
 * Checks the mapping between world and screen points for orthographic cameras, how the main camera
 * is found, and the screen settings kept with a world. Tests set a resolution, place cameras with
 * MakeCamera and compare points with ExpectNear. Camera and Screen are reached through static
 * calls, so a World has to exist first and its settings end with it.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/World.h"

using engine::Camera;
using engine::Rect;
using engine::Screen;
using engine::ScreenOrientation;
using engine::Vector3;
using engine::World;

namespace {

// Compares with a tolerance, since the mapping goes through float arithmetic at pixel scale.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
  EXPECT_NEAR(a.z, b.z, 1e-3);
}

// The size is half the height of the view in world units; the width follows from the aspect.
Camera* MakeCamera(World& world, const char* name, Vector3 at, float size) {
  auto* go = world.CreateGameObject(name);
  go->GetTransform().SetLocalPosition(at);
  auto* camera = go->AddComponent<Camera>();
  camera->SetOrthographicSize(size);
  return camera;
}

}  // namespace

TEST(CameraTest, WorldAndScreenPointsRoundTripThroughAnOrthographicCamera) {
  World world;
  Screen::SetResolution(1080, 1920, true);
  Camera* camera = MakeCamera(world, "Main Camera", {2, -4.8f, -10}, 12);
  EXPECT_FLOAT_EQ(camera->Aspect(), 1080.0f / 1920.0f);

  // The camera's own position is the screen's centre; its half-height spans half the screen.
  ExpectNear(camera->WorldToScreenPoint({2, -4.8f, 0}), {540, 960, 10});
  // Half-height 12 above the camera's -4.8 is 7.2, the top edge at 1920. The z result is the
  // distance from the camera: 0 - (-10) = 10.
  ExpectNear(camera->WorldToScreenPoint({2, 7.2f, 0}), {540, 1920, 10});
  // The half-width is 12 times the aspect of 0.5625, so 6.75 to the left of the camera is the
  // screen's left edge.
  ExpectNear(camera->WorldToScreenPoint({2 - 12 * 0.5625f, -4.8f, 0}), {0, 960, 10});
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{-3.3f, 5.5f, 0}, Vector3{9, -20, 4}}) {
    ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p)), p);
  }
  for (Vector3 s : {Vector3{0, 0, 10}, Vector3{1079, 1, 10}, Vector3{300.5f, 1200, 0.3f}}) {
    ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(s)), s);
  }
}

TEST(CameraTest, SeveralCamerasEachMapThroughTheirOwnViewAndTheMainOneIsFoundByTag) {
  World world;
  Screen::SetResolution(1000, 2000, true);
  Camera* hud = MakeCamera(world, "HUD Camera", {100, 100, -10}, 10);
  hud->SetDepth(5);
  Camera* main = MakeCamera(world, "Main Camera", {0, 0, -10}, 5);
  // The name alone does not make it the main camera; the tag set on the next line does.
  EXPECT_EQ(Camera::Main(), nullptr);
  main->GetGameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), main);
  // Ordered by depth, not by creation: hud was made first but its depth of 5 puts it last.
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{main, hud}));

  ExpectNear(main->WorldToScreenPoint({0, 5, 0}), {500, 2000, 10});
  // 5 units above the centre is half of this camera's half-height of 10, so half of the upper 1000
  // pixels: 1000 + 500 = 1500.
  ExpectNear(hud->WorldToScreenPoint({100, 105, 0}), {500, 1500, 10});
  // A camera drawing into the right half of the screen.
  hud->SetViewportRect({0.5f, 0, 0.5f, 1});
  // The aspect follows the viewport: 500 x 2000 pixels give 0.25. Its centre is then at x = 500 +
  // 250 = 750.
  EXPECT_FLOAT_EQ(hud->Aspect(), 0.25f);
  ExpectNear(hud->WorldToScreenPoint({100, 100, 0}), {750, 1000, 10});
  hud->SetAspect(0.5f);
  EXPECT_FLOAT_EQ(hud->Aspect(), 0.5f);
  main->GetGameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(ScreenTest, RecordsSizeSafeAreaOrientationAndFrameSettingsPerWorld) {
  {
    World world;
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 1080, 1920}));
    Screen::SetResolution(1080, 2340, true);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 1080, 2340}));  // follows the screen until set
    Screen::SetSafeArea({0, 60, 1080, 2200});
    Screen::SetResolution(756, 1638, true);
    // Once set, the safe area keeps its pixels even when the resolution changes, so whoever sets
    // it has to update it.
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 60, 1080, 2200}));
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    Screen::SetTargetFrameRate(60);
    Screen::SetVSyncCount(0);
    Screen::SetSleepTimeout(Screen::kNeverSleep);
    EXPECT_EQ(Screen::Width(), 756);
    EXPECT_EQ(Screen::TargetFrameRate(), 60);
    EXPECT_EQ(Screen::VSyncCount(), 0);
    EXPECT_EQ(Screen::SleepTimeout(), Screen::kNeverSleep);
  }
  // Created after the first world is gone; the values below are the defaults and not what that
  // world was given.
  World fresh;
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
  EXPECT_EQ(Screen::TargetFrameRate(), -1);
}
