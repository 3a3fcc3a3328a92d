#include <gtest/gtest.h>

#include <vector>

#include "engine/Camera.h"
#include "engine/InputDriver.h"
#include "engine/Screen.h"
#include "engine/UIFinder.h"
#include "stage/MainCamera.h"
#include "tutorial/TutorialManager.h"
#include "ui/ScreenHarness.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"

namespace game {
namespace {

using engine::Vector2;

// 1080 x 1920 with a half-height of 10: 96 pixels a world unit, and the view keeps its size.
constexpr float kPixelsPerUnit = 96;
constexpr Vector2 kFloor{540, 800};

engine::Routine Forever() {
  co_await engine::WaitUntil([] { return false; });
}

class MainCameraTest : public testing::ScreenTest {
 protected:
  MainCamera* MakeCamera(float height = -4.2f, float halfHeight = 10) {
    engine::GameObject* go = h.world->CreateGameObject("Main Camera");
    go->SetTag("MainCamera");
    go->GetTransform().SetPosition({0, height, -10});
    go->AddComponent<engine::Camera>()->SetOrthographicSize(halfHeight);
    camera = go->AddComponent<MainCamera>();
    h.world->Tick();  // the view is fitted before the first frame
    return camera;
  }
  float Height() const { return camera->Height(); }
  engine::InputDriver Finger() const { return engine::InputDriver(*h.world); }
  // A drag that rests before the finger lifts, so no fling follows.
  void SlowDrag(Vector2 from, Vector2 by) {
    engine::InputDriver finger = Finger();
    finger.Down(from);
    for (int i = 1; i <= 10; ++i) finger.MoveTo(from + by * (static_cast<float>(i) / 10));
    finger.Hold(10);
    finger.Up();
  }

  MainCamera* camera = nullptr;
};

TEST_F(MainCameraTest, TheViewFitsTheScreenAndATallViewFixesTheCamera) {
  struct Case {
    int width, height;
    float halfHeight, size, min, max;
  };
  const std::vector<Case> cases{
      {1080, 2340, 10, 12.1875f, -7.4125f, -0.9875f},  // taller: the range narrows
      {1080, 1920, 10, 10, -9.6f, 1.2f},               // the reference shape
      {1440, 1920, 10, 7.5f, -12.1f, 3.7f},            // wider: the range widens
      {1080, 2400, 11, 13.75f, -4.8f, -4.8f},          // beyond orthoSize: fixed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    Reset();
    engine::Screen::SetResolution(c.width, c.height, true);
    MakeCamera(0, c.halfHeight);
    EXPECT_NEAR(camera->GetComponent<engine::Camera>()->OrthographicSize(), c.size, 1e-4);
    EXPECT_NEAR(camera->clampMin, c.min, 1e-4);
    EXPECT_NEAR(camera->clampMax, c.max, 1e-4);
    EXPECT_EQ(engine::Screen::TargetFrameRate(), 60);
    EXPECT_EQ(engine::Screen::VSyncCount(), 0);
    EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::kNeverSleep);
  }
  // The fixed camera sits at its height and a drag leaves it there.
  EXPECT_FLOAT_EQ(Height(), -4.8f);
  SlowDrag(kFloor, {0, 300});
  EXPECT_FLOAT_EQ(Height(), -4.8f);
}

TEST_F(MainCameraTest, ADragKeepsTheTouchedPointUnderTheFingerWithinTheRange) {
  struct Case {
    float start, fingerUnits, end;
  };
  // The finger moving up (positive) pulls the floor up: the camera goes down.
  const std::vector<Case> cases{
      {-4.2f, 2, -6.2f},     // inside
      {-4.2f, 5.4f, -9.6f},  // onto the lower limit
      {-4.2f, 8, -9.6f},     // past it
      {0, -1.2f, 1.2f},      // onto the upper limit
      {0, -3, 1.2f},         // past it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " by " << c.fingerUnits);
    Reset();
    MakeCamera(c.start);
    SlowDrag(kFloor, {0, c.fingerUnits * kPixelsPerUnit});
    EXPECT_NEAR(Height(), c.end, 1e-3);
    // Nothing moves once the finger is gone.
    h.world->Tick(20);
    EXPECT_NEAR(Height(), c.end, 1e-3);
  }
}

TEST_F(MainCameraTest, AQuickReleaseFlingsForAFifthOfASecondAndASlowOneDoesNot) {
  MakeCamera(-2);
  engine::InputDriver finger = Finger();
  finger.Drag(kFloor, kFloor + Vector2{0, 96}, 4);  // lifted the frame after the last move
  const float released = Height();
  EXPECT_GT(camera->inertiaTimer, 0);
  int moving = 0;
  for (int i = 0; i < 30; ++i) {
    const float before = Height();
    h.world->Tick();
    if (Height() != before) ++moving;
  }
  // The fling goes on the way the floor was pulled and ends within 0.2 s (12 frames).
  EXPECT_LT(Height(), released);
  EXPECT_GE(moving, 10);
  EXPECT_LE(moving, 12);

  const float rest = Height();
  SlowDrag(kFloor, {0, 96});
  EXPECT_NEAR(Height(), rest - 1, 1e-3);
  EXPECT_EQ(camera->inertiaTimer, 0);
}

TEST_F(MainCameraTest, TheDragSwitchAndARunningStepHoldTheCameraAndStopAFling) {
  MakeCamera(-4.2f);
  camera->isTouchEnabled = false;
  SlowDrag(kFloor, {0, 192});
  EXPECT_FLOAT_EQ(Height(), -4.2f);
  camera->isTouchEnabled = true;

  TutorialManager* tutorial = Tutorial();
  tutorial->runningTutorial = tutorial->StartCoroutine(Forever());
  ASSERT_TRUE(tutorial->IsRunningTutorial());
  SlowDrag(kFloor, {0, 192});
  EXPECT_FLOAT_EQ(Height(), -4.2f);

  // A fling in progress stops at once when a step starts.
  tutorial->StopCoroutine(tutorial->runningTutorial);
  tutorial->runningTutorial = {};
  Finger().Drag(kFloor, kFloor + Vector2{0, 96}, 4);
  ASSERT_GT(camera->inertiaTimer, 0);
  tutorial->runningTutorial = tutorial->StartCoroutine(Forever());
  const float held = Height();
  h.world->Tick(5);
  EXPECT_FLOAT_EQ(Height(), held);
  EXPECT_EQ(camera->inertiaTimer, 0);
}

TEST_F(MainCameraTest, ATapOnAButtonLocksTheNextDragUntilAFingerLiftsAwayFromTheScreens) {
  UIMenuButton* button = ui::Button(Root(), "button", "Go", ui::Place::Bottom({300, 120}, 100));
  MakeCamera(-4.2f);
  engine::UIDriver ui = Driver();
  ui.Tap(button->GetGameObject());
  EXPECT_FALSE(camera->isMoveEnabled);
  // Begun and ended on the floor, the next drag does not scroll, but its release unlocks.
  SlowDrag(kFloor, {0, 96});
  EXPECT_FLOAT_EQ(Height(), -4.2f);
  EXPECT_TRUE(camera->isMoveEnabled);
  SlowDrag(kFloor, {0, 96});
  EXPECT_NEAR(Height(), -5.2f, 1e-3);

  // A world station's screen element starts a drag that scrolls.
  engine::Image* station = ui::Panel(Root(), "station", ui::Place::Centre({400, 400}));
  station->SetRaycastTarget(true);
  station->GetGameObject().SetLayer(MainCamera::kInterObjLayer);
  SlowDrag(*engine::UIFinder::ScreenPoint(station->GetGameObject()), {0, 96});
  EXPECT_NEAR(Height(), -6.2f, 1e-3);
}

TEST_F(MainCameraTest, AScriptedScrollStepsATenthAFrameAndEndsOnItsHeightOrAtALimit) {
  MakeCamera(0);
  int calls = 0;
  while (Height() != -4.8f && calls < 100) {
    camera->MoveCamera(-4.8f);
    ++calls;
  }
  EXPECT_FLOAT_EQ(Height(), -4.8f);
  EXPECT_LE(calls, 49);
  EXPECT_GE(calls, 48);

  // Outside the range the scroll stops at the limit and never gets there.
  for (int i = 0; i < 100; ++i) camera->MoveCamera(-12);
  EXPECT_FLOAT_EQ(Height(), -9.6f);
  camera->MoveCamera(-12);
  EXPECT_FLOAT_EQ(Height(), -9.6f);
}

}  // namespace
}  // namespace game
