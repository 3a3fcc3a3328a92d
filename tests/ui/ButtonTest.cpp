#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "ui/ScreenHarness.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIButton.h"
#include "ui/common/UIMenuButton.h"

namespace game {
namespace {

using engine::Vector3;
using testing::ScreenTest;

// A button whose press starts the visual hold-repeat, as the stations' level buttons do.
class HoldButton : public UIButton {
 public:
  void OnPointerDown(engine::PointerEventData& eventData) override {
    UIButton::OnPointerDown(eventData);
    if (isPressed) StartCoroutine(ButtonHoldEffect());
  }
};

class ButtonTest : public ScreenTest {
 protected:
  UIMenuButton* MakeButton(const char* name = "button") {
    UIMenuButton* b = ui::Button(Root(), name, "Go", ui::Place::Centre({300, 120}));
    b->SetAction([this] { ++taps; });
    return b;
  }
  static float ScaleOf(const UIButton& b) { return b.GetTransform().LocalScale().x; }

  int taps = 0;
};

TEST_F(ButtonTest, TheTapGateNeedsTheTutorialTheTouchFlagAndClickEnableAPressOnlyTheFirstTwo) {
  struct Case {
    bool tutorial, touch, click;
  };
  std::vector<Case> cases;
  for (bool t : {true, false}) {
    for (bool e : {true, false}) {
      for (bool c : {true, false}) cases.push_back({t, e, c});
    }
  }
  TutorialManager* tutorial = Tutorial();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "tutorial " << c.tutorial << ", touch " << c.touch << ", click " << c.click);
    UIMenuButton* b = MakeButton();
    b->isTouchEnabled = c.touch;
    b->clickEnable = c.click;
    tutorial->isTouchEnabled = c.tutorial;
    taps = 0;
    const int downs = Sounds("buttonDown");
    engine::UIDriver ui = Driver();
    ui.Input().Down(ui.PointOf(b->GetGameObject()));
    EXPECT_EQ(b->isPressed, c.tutorial && c.touch);
    EXPECT_EQ(Sounds("buttonDown") - downs, c.tutorial && c.touch ? 1 : 0);
    ui.Input().Up();
    // The release clears the press whatever the gate says.
    EXPECT_FALSE(b->isPressed);
    EXPECT_EQ(taps, c.tutorial && c.touch && c.click ? 1 : 0);
    engine::Destroy(&b->GetGameObject());
    h.world->Tick();
  }
}

TEST_F(ButtonTest, PressAndReleaseScaleOverATenthOfASecondWhileTheClickPulseIsTheOtherLook) {
  UIMenuButton* b = MakeButton();
  engine::UIDriver ui = Driver();
  ui.Input().Down(ui.PointOf(b->GetGameObject()));
  ui.Input().Hold(6);
  EXPECT_FLOAT_EQ(ScaleOf(*b), 1.1f);
  ui.Input().Up();
  ui.Input().Hold(6);
  EXPECT_FLOAT_EQ(ScaleOf(*b), 1.0f);
  EXPECT_EQ(Sounds("buttonClick"), 0);
  EXPECT_EQ(Sounds("buttonUp"), 1);

  // Without the press look a tap pulses: up to 1.1 and back, with the click sound.
  b->isClickEffect = false;
  ui.Input().Down(ui.PointOf(b->GetGameObject()));
  ui.Input().Hold(3);
  EXPECT_FLOAT_EQ(ScaleOf(*b), 1.0f);
  ui.Input().Up();
  EXPECT_EQ(Sounds("buttonClick"), 1);
  ui.Input().Hold(4);
  EXPECT_GT(ScaleOf(*b), 1.05f);
  ui.Input().Hold(8);
  EXPECT_FLOAT_EQ(ScaleOf(*b), 1.0f);
  EXPECT_EQ(taps, 2);
}

TEST_F(ButtonTest, APressThatLeavesTheButtonSnapsBackAndItsReleaseOnlySounds) {
  UIMenuButton* b = MakeButton();
  engine::UIDriver ui = Driver();
  ui.Input().Down(ui.PointOf(b->GetGameObject()));
  ui.Input().Hold(3);
  EXPECT_GT(ScaleOf(*b), 1.0f);
  ui.Input().MoveTo({10, 10});
  EXPECT_FLOAT_EQ(ScaleOf(*b), 1.0f);
  EXPECT_FALSE(b->currentEffect);
  ui.Input().Up();
  ui.Input().Hold(3);
  EXPECT_FLOAT_EQ(ScaleOf(*b), 1.0f);
  EXPECT_EQ(Sounds("buttonUp"), 1);
  EXPECT_EQ(taps, 0);
}

TEST_F(ButtonTest, HoldRepeatPulsesAfterWaitsShrinkingFromThreeTenthsToATenth) {
  // A visual pulse only: the held button's actions run once, on its release.
  engine::RectTransform* rect = ui::Node(Root(), "hold", ui::Place::Centre({300, 120}));
  rect->GetGameObject().AddComponent<engine::Image>();
  auto* b = rect->GetGameObject().AddComponent<HoldButton>();
  b->SetAction([this] { ++taps; });
  engine::UIDriver ui = Driver();
  ui.Input().Down(ui.PointOf(b->GetGameObject()));
  std::vector<double> pulses{Now()};
  EXPECT_EQ(Sounds("buttonClick"), 1);
  while (Now() < 1.4) {
    const int before = Sounds("buttonClick");
    ui.Input().Hold();
    if (Sounds("buttonClick") > before) pulses.push_back(Now());
  }
  std::vector<double> waits;
  for (size_t i = 1; i < pulses.size() && i <= 6; ++i) waits.push_back(pulses[i] - pulses[i - 1]);
  ASSERT_EQ(waits.size(), 6u);
  const std::vector<double> expected{0.3, 0.25, 0.2, 0.15, 0.1, 0.1};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(waits[i], expected[i], 1e-6) << i;
  ui.Input().Up();
  const int after = Sounds("buttonClick");
  ui.Input().Hold(30);
  EXPECT_EQ(Sounds("buttonClick"), after);
  EXPECT_FLOAT_EQ(b->GetTransform().LocalScale().x, 1.0f);
  EXPECT_EQ(taps, 1);
}

TEST_F(ButtonTest, ActionsAddUpUntilClearedAndAGrayButtonIgnoresTapsAndPresses) {
  UIMenuButton* b = MakeButton();
  std::vector<int> order;
  b->SetAction([&] { order.push_back(1); });
  b->SetAction([&] { order.push_back(2); });
  Driver().Tap(b->GetGameObject());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(taps, 1);

  // Gray dims the label; clearing it brings back the colour the label had at creation, not
  // one set since.
  engine::Text* label = b->text.Get();
  const engine::Color made = label->GetColor();
  label->SetColor({1, 0, 0, 1});
  b->SetGray(true);
  EXPECT_EQ(label->GetColor(), UIButton::kGrayLabel);
  Driver().Tap(b->GetGameObject());
  EXPECT_FALSE(b->isPressed);
  EXPECT_EQ(taps, 1);
  b->SetGray(false);
  EXPECT_EQ(label->GetColor(), made);

  b->ClearAction();
  Driver().Tap(b->GetGameObject());
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(ButtonTest, ClearActionLeavesAButtonMadeAtZeroScaleAndItsRoutinesAlone) {
  engine::RectTransform* rect = ui::Node(Root(), "hidden", ui::Place::Centre({300, 120}));
  rect->SetLocalScale(Vector3{0, 0, 0});
  rect->GetGameObject().AddComponent<engine::Image>();
  auto* b = rect->GetGameObject().AddComponent<UIMenuButton>();
  int ticks = 0;
  engine::RoutineHandle running = b->StartCoroutine([](int& n) -> engine::Routine {
    while (true) {
      ++n;
      co_await engine::NextFrame{};
    }
  }(ticks));
  rect->SetLocalScale(Vector3{2, 2, 1});
  b->ClearAction();
  h.world->Tick(2);
  EXPECT_EQ(rect->LocalScale(), (Vector3{2, 2, 1}));
  EXPECT_TRUE(running.IsRunning());
  EXPECT_GE(ticks, 3);
}

}  // namespace
}  // namespace game
