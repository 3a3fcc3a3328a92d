/*
 * Plays one tutorial step as a coroutine over the slots in targets, which TutorialSlots::Fill, the
 * screens and the floor objects write. A teaching step repeats one beat: Spot lights a slot,
 * Finger and Text point at it, WaitUntil polls until the player's tap has changed a slot, and
 * UnMasked takes the light away. Save is given the number of the next step, often before the
 * step's last tap. A step that has run closes by calling Finish or by emptying runningTutorial,
 * and steps 5 and 15 go on to another step through PlayStep. Slot numbers belong to the stage the
 * step is played in, so slot 0 is a different object from one stage to the next.
 */
#include <memory>

#include "data/DataManager.h"
#include "data/Efficient.h"
#include "data/LanguageData.h"
#include "data/Toy_Data.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "stage/MainCamera.h"
#include "stage/StageManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIMain.h"
#include "ui/shop/UIManagement.h"
#include "ui/stage/UIUpgrade.h"

namespace game {

// The waits below capture only `this`: GCC 12 destroys a closure written inside a co_await
// expression twice, which is harmless only while the closure holds nothing that owns.

namespace {

// Having a record of the type is enough: no count or level is looked at. The type is captured by
// value, so the search does not depend on this call's argument.
bool OwnsToy(DataManager& data, Toy_Type type) {
  return data.GetUserData<Toy_Data>([type](const Toy_Data& t) { return t.type == type; }) !=
         nullptr;
}

}  // namespace

// Script B: the step scripts of players in group "B".
engine::Routine TutorialManager::StartTutorial(int step) {
  // The exits stand before the first side effect, so a step that teaches nothing leaves the drag
  // and the touch flag as they were. Step 12 saves 13, and TutorialSlots::SceneStep gives 15 for
  // the fifth stage, so 13 is where a player rests between the two.
  if (step == 13 || step == 14 || step < 0 || step > kLastStep) co_return;
  DataManager* data = DataManager::CheckInstance();
  if (data == nullptr) co_return;
  // Every step starts with the drag and the gate closed; the tips step leaves the drag.
  if (step != 6) CameraDrag(false);
  // Closed for all steps, the tips step included; the steps that hand control back through
  // runningTutorial open it themselves where they need to.
  isTouchEnabled = false;

  // Slot 3 is the panel around the dollar text. It is hidden for the length of the step and comes
  // back once the first purchase is through.
  if (step == 0) {
    ShowSlot(3, false);
    HireFirstStaff();
    // Stage() is asked again at each poll and tested for null first, so the wait simply goes on
    // while there is no stage.
    co_await engine::WaitUntil([this] { return Stage() && Stage()->Check_Order_Remain(); });
    co_await Spot(0, 1.5f, true);
    Finger();
    Text("tutorial_19", false);
    co_await engine::WaitUntil([this] { return GrandparentShown(1); });
    isTouchEnabled = false;
    UnMasked();
    co_await engine::WaitForSeconds(0.5);
    co_await Spot(1, kSpotSize, true);
    Finger();
    Text("tutorial_6", false);
    // Slot 2 is not among those Fill writes for the first stage. It turns up while the step runs,
    // and the wait further down ends when it is emptied again.
    co_await engine::WaitUntil([this] { return SlotSet(2); });
    UnMasked();
    Save(1);
    co_await engine::WaitForSeconds(0.5);
    co_await Spot(2, 1.3f, true);
    Finger();
    Text("tutorial_7", true);
    co_await engine::WaitUntil([this] { return !SlotSet(2); });
    UnMasked();
    ShowSlot(3, true);
    co_await engine::NextFrame{};
    runningTutorial = {};
    co_return;
  }

  // Uses slot 0, the furniture, then slot 4, the button in the station's menu pop-up. The
  // animation wait between them keeps the hole from being placed on a pop-up that is still moving.
  if (step == 1) {
    co_await CameraTo(kCameraHeight);
    co_await Spot(0, 1.4f, true);
    Finger();
    co_await engine::WaitUntil([this] { return GrandparentShown(4); });
    UnMasked();
    isTouchEnabled = false;
    co_await engine::WaitUntil([this] { return AnimationDone(4, false); });
    co_await Spot(4, kSpotSize, true);
    Text("tutorial_1", false);
    Save(2);
    Finger();
    co_await engine::WaitUntil([this] { return !SlotSet(4); });
    SetGuideTarget(nullptr, false);
    ShowMask(false);
    // Slot 5 is the pop-up that holds the button of slot 4, so the whole pop-up goes once its
    // button has done its work.
    ShowSlot(5, false);
    isTouchEnabled = true;
    CameraDrag(true);
    co_await engine::NextFrame{};
    runningTutorial = {};
    co_return;
  }

  if (step == 2) {
    // UIMain::SetMainUI hides the upgrade button below step 2, and also at step 2 when no tutorial
    // runs, so the script brings it up before lighting it.
    ShowSlot(6, true);
    co_await Spot(6, kSpotSize, true);
    Finger();
    co_await engine::WaitUntil([this] { return SlotSet(7); });
    UnMasked();
    isTouchEnabled = false;
    // The list is held still from here: slot 7 lies inside it, and a scroll would carry the button
    // out from under the hole.
    Scrolling(7, false, false);
    co_await engine::WaitUntil([this] { return AnimationDone(7, false); });
    ShowMask(true);
    co_await Spot(7, kSpotSize, true);
    Finger();
    Text("tutorial_8", false);
    co_await engine::WaitUntil([this] { return !SlotSet(7); });
    UnMasked();
    Save(3);
    co_await Spot(8, 1.3f, true);
    Finger();
    // Slot 8 is the close button of the upgrade list. The wait looks at the UIUpgrade screen above
    // that button, so it ends when the list is closed.
    co_await engine::WaitUntil([this] { return ScreenAboveHidden<UIUpgrade>(8); });
    SetGuideTarget(nullptr, false);
    ShowSlot(13, true);
    co_await CameraTo(kCameraHeight);
    // The new server's cover: its first picture.
    engine::GameObject* cover = SlotObject(9);
    // The search includes inactive children. Without a cover or a picture the light is left out,
    // and the step goes straight to its wait on slot 9.
    engine::Image* picture =
        cover != nullptr ? cover->GetComponentInChildren<engine::Image>(true) : nullptr;
    if (picture != nullptr) {
      // SpotStart takes a transform, so a picture inside the cover can be lit without giving it a
      // slot. Unlike Spot it is not awaited here, which is why the pause and WaitMask come before
      // the finger.
      SpotStart(&picture->GetTransform(), kSpotSize, true);
      co_await engine::WaitForSeconds(0.8);
      co_await WaitMask();
      Finger();
    }
    co_await engine::WaitUntil([this] { return !SlotSet(9); });
    UnMasked();
    // Slot 10 is the stage info button, which SetMainUI hides up to step 2; Save(3) has run by
    // now, so a later rebuild of the HUD leaves it shown.
    ShowSlot(10, true);
    if (!DishAboveLevel(1, 9)) {
      SetTutorialIcon("Food/food_1", true);
      SetTutorialMent(LanguageData::LoadStr("tutorial_2"), true);
    }
    CameraDrag(true);
    co_await engine::NextFrame{};
    runningTutorial = {};
    co_return;
  }

  // Slot 11 is the gift button and slot 12 the stage screen it opens, so the tap itself ends the
  // wait. The screen then belongs to the player: touch and drag are opened before the step is
  // saved.
  if (step == 3) {
    co_await Spot(11, kSpotSize, true);
    Finger();
    Text("tutorial_11", false);
    co_await engine::WaitUntil([this] { return SlotShown(12); });
    UnMasked();
    isTouchEnabled = true;
    CameraDrag(true);
    ShowMask(false);
    Save(4);
    StartAbGroupTest(2);
    runningTutorial = {};
    co_return;
  }

  // Saved before anything is shown, so the step counts as passed even if the boost is never
  // started. SetMainUI hides the boost button up to step 4, hence the ShowSlot(0, true).
  if (step == 4) {
    Save(5);
    ShowSlot(0, true);
    // The boost may start while the hole still closes in: the script does not wait for it.
    SpotStart(targets[0].Get(), kSpotSize, true);
    ShowSlot(10, true);
    // Slot 10 is the tutorial's note in this stage. Both the object and its label may be absent,
    // and the step then runs without the words.
    if (engine::GameObject* note = SlotObject(10)) {
      if (auto* label = note->GetComponentInChildren<engine::Text>(true)) {
        label->SetText(LanguageData::LoadStr("tutorial_3"));
      }
    }
    co_await engine::WaitUntil([this] { return AdBoostRuns(); });
    UnMasked();
    ShowSlot(10, false);
    Finish();
    co_return;
  }

  if (step == 5) {
    // A screen left open would lie over the toy button, so it is closed before slot 3 is lit.
    co_await CloseTheOpenScreen();
    ShowSlot(3, true);
    co_await Spot(3, kSpotSize, true);
    Finger();
    co_await engine::WaitUntil([this] { return SlotSet(4); });
    UnMasked();
    isTouchEnabled = false;
    Scrolling(4, false, false);
    co_await engine::WaitUntil([this] { return AnimationDone(4, false); });
    ShowMask(true);
    co_await Spot(4, kSpotSize, true);
    Finger();
    Text("tutorial_12", false);
    co_await engine::WaitUntil([this] { return !SlotSet(4); });
    Save(6);
    UnMasked();
    isTouchEnabled = false;
    // The drag opened here carries over into step 6, the one step whose start does not close it.
    CameraDrag(true);
    co_await Spot(5, kSpotSize, true);
    Finger();
    co_await engine::WaitUntil([this] { return SlotHidden(6); });
    UnMasked();
    isTouchEnabled = true;
    // Emptied before PlayStep(6): clearing it afterwards would wipe any handle the new step had
    // stored there.
    runningTutorial = {};
    PlayStep(6);
    co_return;
  }

  if (step == 6) {
    // The player still has the drag while the tip is placed; it is closed only after that, for the
    // light on slot 7.
    co_await PlaceTheTip();
    Save(7);
    CameraDrag(false);
    co_await Spot(7, kSpotSize, true);
    Finger();
    Text("tutorial_4", false);
    co_await engine::WaitUntil([this] { return !SlotSet(7); });
    UnMasked();
    Finish();
    co_return;
  }

  // Teaches nothing itself: it hides the note of the third stage, which Fill put in slot 0, and
  // moves the player on to step 8.
  if (step == 7) {
    ShowSlot(0, false);
    Save(8);
    Finish();
    co_return;
  }

  if (step == 8) {
    co_await CloseTheUpgradeList();
    // A player who already has the toy could never make the purchase the waits below look for, so
    // that part is skipped and only the reward is left to take.
    if (OwnsToy(*data, Toy_Type::Ad_Gem)) {
      co_await engine::NextFrame{};
    } else {
      co_await Spot(2, kSpotSize, true);
      Finger();
      co_await engine::WaitUntil([this] { return SlotSet(3); });
      UnMasked();
      isTouchEnabled = false;
      Scrolling(3, false, false);
      co_await engine::WaitUntil([this] { return AnimationDone(3, false); });
      co_await Spot(3, kSpotSize, true);
      Finger();
      co_await engine::WaitUntil([this] { return !SlotSet(3); });
      UnMasked();
      co_await Spot(4, kSpotSize, true);
      Finger();
      co_await engine::WaitUntil([this] { return ScreenAboveHidden<UIManagement>(4); });
      co_await engine::NextFrame{};
    }
    co_await TakeTheRoamingReward();
    CameraDrag(true);
    runningTutorial = {};
    if (StageManager* stage = Stage()) stage->OpenYoutubePopup(false);
    co_return;
  }

  if (step == 9) {
    ShowSlot(3, false);
    // Slot 0 is the bag slot of the HUD. UIMain::UpdatePackage writes it, and only while the
    // tutorial step is 9, so the wait lasts until the HUD has been refreshed in this step.
    co_await engine::WaitUntil([this] { return SlotSet(0); });
    co_await Spot(0, kSpotSize, true);
    Finger();
    Text("tutorial_13", false);
    co_await engine::WaitUntil([this] { return SlotShown(1); });
    UnMasked();
    ShowSlot(3, true);
    // Must be saved before the costume button is lit below: that button's action in UIMain plays
    // step 10 only when the tutorial step is already 10.
    Save(10);
    co_await engine::WaitUntil([this] { return SlotShown(2); });
    co_await Spot(2, kSpotSize, true);
    Finger();
    co_await engine::WaitUntil([this] { return SlotHidden(1); });
    UnMasked();
    // The spotlight stays on the costume button: its tap starts the next step.
    co_await Spot(3, kSpotSize, true);
    Finger();
    CameraDrag(true);
    runningTutorial = {};
    if (StageManager* stage = Stage()) stage->UpdateMainUI();
    co_return;
  }

  if (step == 10) {
    // Takes away the light that step 9 left on the costume button, whose tap brought the player
    // here.
    UnMasked();
    co_await engine::WaitUntil([this] { return SlotShown(4); });
    // The wardrobe being open is not enough: its first cell gets a slot only once the costume list
    // has written it.
    co_await engine::WaitUntil([this] { return SlotSet(5); });
    Scrolling(4, false, true);
    co_await Spot(5, kSpotSize, true);
    Finger();
    co_await engine::WaitUntil([this] { return SlotShown(6); });
    UnMasked();
    co_await Spot(7, kSpotSize, true);
    Finger();
    co_await engine::WaitUntil([this] { return SlotHidden(6); });
    // The counterpart of the Scrolling call above: only the second argument differs, so the list
    // scrolls again after the pop-up is closed.
    Scrolling(4, true, true);
    UnMasked();
    Save(11);
    Finish();
    co_return;
  }

  if (step == 11) {
    UnMasked();
    Save(12);
    Finish();
    co_return;
  }

  if (step == 12) {
    co_await engine::WaitUntil([this] { return AnimationDone(8, false); });
    co_await Spot(8, kSpotSize, true);
    Finger();
    co_await engine::WaitUntil([this] { return SlotHidden(9); });
    UnMasked();
    // SetMainUI shows the help button only past step 12, so during this step the script has to
    // show it. Slot 10 is that button, slot 11 the screen it opens and slot 12 that screen's close
    // button.
    ShowSlot(10, true);
    co_await Spot(10, kSpotSize, true);
    Finger();
    co_await engine::WaitUntil([this] { return SlotShown(11); });
    UnMasked();
    isTouchEnabled = false;
    co_await engine::WaitUntil([this] { return AnimationDone(11, true); });
    co_await Spot(12, kSpotSize, true);
    Finger();
    Text("tutorial_14", true);
    co_await engine::WaitUntil([this] { return SlotHidden(11); });
    UnMasked();
    Save(13);
    Finish();
    co_return;
  }

  // No co_await stands in this step, so no frame passes between giving the item and saving the
  // step.
  if (step == 15) {
    auto item = std::make_shared<Efficient>();
    item->idx = 3;
    item->count = 1;
    data->AddUserEfficientData(item);
    Save(16);
    CameraDrag(true);
    isTouchEnabled = true;
    runningTutorial = {};
    // The number is read back from the data after the save instead of being written here as 16, so
    // the data manager decides which step is played.
    PlayStep(data->GetTutorialStep());
    co_return;
  }

  if (step == 16) {
    // This way out does not reach the Save(17) at the end of the step.
    if (!IncomeItemPays()) {
      Finish();
      co_return;
    }
    // Slot 4 holds the same button as slot 2. SetMainUI shows it only past step 16, so it is made
    // visible here and lit later as slot 2.
    ShowSlot(4, true);
    co_await engine::WaitUntil([this] { return AnimationDone(0, false); });
    co_await Spot(0, kSpotSize, true);
    Finger();
    co_await engine::WaitUntil([this] { return SlotHidden(1); });
    UnMasked();
    co_await Spot(2, kSpotSize, true);
    Finger();
    co_await engine::WaitUntil([this] { return SlotSet(3); });
    UnMasked();
    co_await engine::WaitUntil([this] { return AnimationDone(3, false); });
    // The box is fetched from its reference again on each side of the wait, never kept as a raw
    // pointer across it, because the scene may drop it in between.
    if (engine::GameObject* box = popup.Get()) {
      if (auto* label = box->GetComponentInChildren<engine::Text>(true)) {
        label->SetText(LanguageData::LoadStr("tutorial_5"));
      }
      box->SetActive(true);
    }
    co_await Spot(3, kSpotSize, true);
    Finger();
    co_await engine::WaitUntil([this] { return !SlotSet(3); });
    UnMasked();
    if (engine::GameObject* box = popup.Get()) box->SetActive(false);
    Save(17);
    Finish();
    co_return;
  }

  if (step == 17) {
    co_await Spot(0, kSpotSize, true);
    Finger();
    co_await engine::WaitUntil([this] { return SlotShown(1); });
    UnMasked();
    co_await Spot(2, kSpotSize, true);
    Finger();
    co_await engine::WaitUntil([this] { return SlotSet(3); });
    UnMasked();
    isTouchEnabled = false;
    co_await engine::WaitUntil([this] { return AnimationDone(3, false); });
    co_await Spot(3, kSpotSize, true);
    Finger();
    co_await engine::WaitUntil([this] { return SlotShown(4); });
    UnMasked();
    co_await Spot(5, kSpotSize, true);
    Finger();
    Text("tutorial_15", false);
    co_await engine::WaitUntil([this] { return SlotShown(6); });
    UnMasked();
    CameraDrag(true);
    runningTutorial = {};
    // Saved last, when the claim's result in slot 6 is on screen. Step 18 uses slots 7 to 11 of
    // the same stage, so both steps share one filling of the slots.
    Save(18);
    co_return;
  }

  if (step == 18) {
    // Saved at once, so the step counts as passed before its first tap. No wait stands between the
    // start and this line.
    Save(19);
    co_await engine::WaitForSeconds(0.1);
    co_await Spot(7, kSpotSize, true);
    Finger();
    co_await engine::WaitUntil([this] { return SlotHidden(8); });
    UnMasked();
    co_await Spot(9, kSpotSize, true);
    Finger();
    co_await engine::WaitUntil([this] { return SlotShown(10); });
    isTouchEnabled = false;
    // The second argument is true where the slot is a whole screen, as here and in step 12, and
    // false for the buttons and cells elsewhere.
    co_await engine::WaitUntil([this] { return AnimationDone(10, true); });
    co_await Spot(11, kSpotSize, true);
    Finger();
    Text("tutorial_16", false);
    co_await engine::WaitUntil([this] { return SlotHidden(10); });
    UnMasked();
    runningTutorial = {};
    isTouchEnabled = true;
    co_return;
  }
}

}  // namespace game
