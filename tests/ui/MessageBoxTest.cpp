/*
 * Shows messages in the shared popup box and checks its size, its texts, its buttons and when it
 * hides. Each message is a chain that starts with Create and ends with Show, and the same box is
 * used again for the next one, so several tests check that nothing of an earlier message is left:
 * its title, its picture or its timer. Buttons are tapped through the UI driver, and timed closing
 * is driven by advancing the world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/RectTransform.h"
#include "engine/UIDriver.h"
#include "ui/ScreenHarness.h"
#include "ui/common/CommonPopupBase.h"

namespace game {
namespace {

using testing::BoxView;
using testing::ScreenTest;

using MessageBoxTest = ScreenTest;

TEST_F(MessageBoxTest, TheBoxIsTallerWithASubTextAndShowsOnlyWhatTheMessageSets) {
  CommonPopupBase* box = Box();
  box->Create()->Title("Saved")->MainText("Your game is saved.")->Show();
  EXPECT_EQ(box->panel->Size(), (engine::Vector2{800, 440}));
  const BoxView view{*box};
  EXPECT_EQ(view.Title(), "Saved");
  EXPECT_EQ(view.MainText(), "Your game is saved.");
  EXPECT_EQ(view.SubText(), "");
  EXPECT_FALSE(view.CloseShown());
  EXPECT_EQ(view.Confirm(), "");

  box->Create()->MainText("Lost?")->SubText("Try again later.")->Show();
  // The sub text makes the panel 80 taller, 520 against 440. The title is empty again because this
  // chain did not set one.
  EXPECT_EQ(box->panel->Size(), (engine::Vector2{800, 520}));
  EXPECT_EQ(view.Title(), "");
  EXPECT_EQ(view.SubText(), "Try again later.");
}

TEST_F(MessageBoxTest, OneButtonRunsItsActionThenHidesTheBoxWhileTwoButtonsNeverHideIt) {
  CommonPopupBase* box = Box();
  // Starts false, so the check needs the action to run, and to run while the box is still up.
  bool shownDuringAction = false;
  box->Create()
      ->MainText("Go?")
      ->OneButton("Yes", [&] { shownDuringAction = box->IsShown(); })
      ->Show();
  engine::UIDriver ui = Driver();
  ui.TapText("Yes");
  EXPECT_TRUE(shownDuringAction);
  EXPECT_FALSE(box->IsShown());

  std::vector<int> taps;
  box->Create()
      ->MainText("Which?")
      ->TwoButton(
          "Left", "Right", [&] { taps.push_back(1); }, [&] { taps.push_back(2); })
      ->Show();
  ui.TapText("Left");
  ui.TapText("Right");
  EXPECT_EQ(taps, (std::vector<int>{1, 2}));
  EXPECT_TRUE(box->IsShown());
  // Two buttons leave closing to their actions, so the second one calls CloseUI itself; the first
  // is given no action.
  box->Create()
      ->MainText("Close?")
      ->TwoButton("Stay", "Close", nullptr, [box] { box->CloseUI(); })
      ->Show();
  ui.TapText("Close");
  EXPECT_FALSE(box->IsShown());
  // The box was hidden twice in this test, but the close sound was played once.
  EXPECT_EQ(Sounds("buttonClose"), 1);
}

TEST_F(MessageBoxTest, TheCloseButtonHidesTheBoxAndATimedBoxHidesAfterItsSeconds) {
  CommonPopupBase* box = Box();
  box->Create()->MainText("Hi")->CloseButton()->Show();
  Driver().Tap(box->buttonClose->GetGameObject());
  EXPECT_FALSE(box->IsShown());

  box->Create()->MainText("Soon gone")->SetTime(3)->Show();
  // 2.9 seconds is just short of the 3 set, and 0.2 more makes 3.1.
  h.world->Advance(2.9);
  EXPECT_TRUE(box->IsShown());
  h.world->Advance(0.2);
  EXPECT_FALSE(box->IsShown());
}

TEST_F(MessageBoxTest, AnEarlierMessagesAutoCloseDoesNotHideTheNextMessage) {
  CommonPopupBase* box = Box();
  // This timer would end at 3 seconds. The second message replaces it at 2 and is checked at 7,
  // well after that moment.
  box->Create()->MainText("First")->SetTime(3)->Show();
  h.world->Advance(2.0);
  box->Create()->MainText("Second")->Show();
  h.world->Advance(5.0);
  EXPECT_TRUE(box->IsShown());
  EXPECT_EQ(BoxView{*box}.MainText(), "Second");
}

TEST_F(MessageBoxTest, ATitlePictureShowsOnlyWhenItsSpriteExists) {
  CommonPopupBase* box = Box();
  const BoxView view{*box};
  box->Create()->TitleImg("UI/Alert", 1.5f)->MainText("Careful")->Show();
  EXPECT_EQ(view.TitleImage(), "UI/Alert");
  // 144 is 96 times the scale of 1.5 passed to TitleImg.
  EXPECT_EQ(box->imgTitle->GetRectTransform()->Size(), (engine::Vector2{144, 144}));
  // A missing picture shows none, not the last message's.
  box->Create()->TitleImg("UI/NoSuchPicture", 1)->MainText("Plain")->Show();
  EXPECT_EQ(view.TitleImage(), "");
}

}  // namespace
}  // namespace game
