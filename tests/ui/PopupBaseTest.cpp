#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "ui/ScreenHarness.h"
#include "ui/common/PopupButton.h"
#include "ui/common/UIBasePopup.h"
#include "ui/common/UIBuild.h"

namespace game {
namespace {

using testing::ScreenTest;

// A pop-up that runs the outside-tap test every frame, as the workbench pop-up does.
class FloatingPopup : public UIBasePopup {
 protected:
  void Update() override { MenuPopupClick(); }
};

class PopupBaseTest : public ScreenTest {
 protected:
  FloatingPopup* MakePopup() {
    engine::Image* panel = ui::Panel(Root(), "popup", ui::Place::Centre({400, 300}, {0, 400}));
    return panel->GetGameObject().AddComponent<FloatingPopup>();
  }
};

TEST_F(PopupBaseTest, ATouchOutsideThatMovesAtMostFivePixelsClosesThePopup) {
  struct Case {
    const char* name;
    engine::Vector2 from;
    float moved;
    bool closes;
  };
  const engine::Vector2 outside{540, 300};
  const engine::Vector2 onPanel{540, 1360};
  for (const Case& c : std::vector<Case>{{"still", outside, 0, true},
                                         {"5 px", outside, 5, true},
                                         {"6 px", outside, 6, false},
                                         {"on the pop-up", onPanel, 0, false}}) {
    SCOPED_TRACE(c.name);
    FloatingPopup* popup = MakePopup();
    engine::UIDriver ui = Driver();
    ui.Input().Down(c.from);
    if (c.moved > 0) ui.Input().MoveTo({c.from.x + c.moved, c.from.y});
    ui.Input().Up();
    ui.Input().Hold();
    EXPECT_EQ(popup->GetGameObject().ActiveSelf(), !c.closes);
    engine::Destroy(&popup->GetGameObject());
    h.world->Tick();
  }
}

TEST_F(PopupBaseTest, TheTutorialKeepsAPopupOpen) {
  FloatingPopup* popup = MakePopup();
  TutorialManager* tutorial = Tutorial();
  h.world->Tick();  // its first frame opens the gate
  tutorial->isTouchEnabled = false;
  Driver().TapAt({540, 300});
  h.world->Tick();
  EXPECT_TRUE(popup->GetGameObject().ActiveSelf());
}

TEST_F(PopupBaseTest, ALightButtonPlaysItsClickOnlyWhileEnabledAndKeepsItsFirstLabelColour) {
  PopupButton* b = ui::LightButton(Root(), "light", "Go", ui::Place::Centre({300, 120}));
  int taps = 0;
  b->SetAction([&] { ++taps; });
  Driver().Tap(b->GetGameObject());
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(Sounds("buttonClick"), 1);
  b->SetEnable(false);
  Driver().Tap(b->GetGameObject());
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(Sounds("buttonClick"), 1);

  engine::Text* label = b->_text.Get();
  const engine::Color white = label->GetColor();
  b->SetGrayMtrl(true);
  b->SetGrayMtrl(true);
  EXPECT_EQ(label->GetColor(), PopupButton::kGrayLabel);
  ASSERT_TRUE(b->GetComponent<engine::Image>()->GetMaterial());
  EXPECT_TRUE(b->GetComponent<engine::Image>()->GetMaterial()->grayscale);
  b->SetGrayMtrl(false);
  EXPECT_EQ(label->GetColor(), white);
  EXPECT_FALSE(b->GetComponent<engine::Image>()->GetMaterial());
}

}  // namespace
}  // namespace game
