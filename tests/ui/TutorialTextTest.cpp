#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/LanguageData.h"
#include "engine/Animator.h"
#include "engine/UIDriver.h"
#include "ui/ScreenHarness.h"
#include "ui/common/PopupButton.h"
#include "ui/common/PopupTutorialText.h"

namespace game {
namespace {

using testing::ScreenTest;

class TutorialTextTest : public ScreenTest {
 protected:
  TutorialTextTest() { bubble = BuildPopupTutorialText(Root()); }
  bool TouchPanelShown() const { return bubble->touchPanel->GetGameObject().ActiveSelf(); }
  std::string Line() const { return testing::ShownText(bubble->text.Get()); }
  // A tap anywhere on the screen.
  void TapScreen() { Driver().TapAt({540, 1500}); }

  PopupTutorialText* bubble = nullptr;
};

TEST_F(TutorialTextTest, ASingleLineEndsHalfASecondAfterItShowsWithoutATap) {
  bubble->SetString(true, {"tutorial_1"});
  EXPECT_FALSE(TouchPanelShown());
  EXPECT_EQ(Line(), LanguageData::LoadStr("tutorial_1"));
  EXPECT_TRUE(bubble->characterAnimator->GetBool("Action"));
  h.world->Advance(0.45);
  EXPECT_FALSE(bubble->IsEndString);
  h.world->Advance(0.1);
  EXPECT_TRUE(bubble->IsEndString);
  // The bubble stays for the script to hide or reuse.
  EXPECT_TRUE(bubble->popup->ActiveSelf());
}

TEST_F(TutorialTextTest, EachTapShowsTheNextLineAndTheLastEndsTheBubble) {
  bubble->SetString(false, {"tutorial_1", "tutorial_2", "tutorial_3"});
  EXPECT_EQ(bubble->popup->GetTransform().LocalScale().x, -1);
  EXPECT_TRUE(TouchPanelShown());
  EXPECT_TRUE(bubble->characterAnimator->GetBool("Idle"));
  h.world->Advance(2.0);
  EXPECT_FALSE(bubble->IsEndString);

  TapScreen();
  EXPECT_EQ(Line(), LanguageData::LoadStr("tutorial_2"));
  TapScreen();
  EXPECT_EQ(Line(), LanguageData::LoadStr("tutorial_3"));
  const double last = Now();
  EXPECT_FALSE(TouchPanelShown());
  EXPECT_TRUE(bubble->characterAnimator->GetBool("Action"));
  // A tap after the last line changes nothing.
  bubble->NextStoryText();
  EXPECT_EQ(Line(), LanguageData::LoadStr("tutorial_3"));
  ASSERT_TRUE(h.RunUntil([&] { return bubble->IsEndString; }, 1.0));
  EXPECT_NEAR(Now() - last, 0.5, 2.0 / 60);
}

}  // namespace
}  // namespace game
