#include "data/DataManager.h"
#include "data/Toy_Data.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "stage/StageManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/shop/UIManagement.h"
#include "ui/stage/UIUpgrade.h"

namespace game {

// As in script B, the waits capture only `this` (see TutorialScriptB.cpp).

namespace {

constexpr bool kRight = true;
constexpr bool kLeft = false;
constexpr const char* kUpgradeIcon = "UI/menu_upgrade";
constexpr const char* kUpgradeAllIcon = "UI/Upgrade/ui_icon_upgrade_all";

}  // namespace

// Script A: the step scripts of every group but "B". It speaks through the bubble, which
// the player taps through line by line, and keeps the guide bar up to date between steps.
engine::Routine TutorialManager::StartABTutorial(int step) {
  SetTutorialGuide("tutorial_guide_101", "", false);
  if (step == 13 || step == 14 || step < 0 || step > kLastStep) co_return;
  // Giving the boost item and playing the next step is the same in both scripts.
  if (step == 15) {
    co_await StartTutorial(step);
    co_return;
  }
  DataManager* data = DataManager::CheckInstance();
  if (data == nullptr) co_return;
  if (step != 6) CameraDrag(false);
  isTouchEnabled = false;

  if (step == 0) {
    ShowSlot(3, false);
    HireFirstStaff();
    co_await engine::WaitUntil([this] { return Stage() && Stage()->Check_Order_Remain(); });
    SpotStart(targets[0].Get(), 1.5f, false);
    Bubble(kRight, {"tutorial_100_1", "tutorial_100_2", "tutorial_100_3"});
    co_await BubbleThenMask();
    FingerPlus();
    co_await engine::WaitUntil([this] { return GrandparentShown(1); });
    isTouchEnabled = false;
    UnMaskedAB();
    co_await engine::WaitForSeconds(0.5);
    SpotStart(targets[1].Get(), kSpotSize, false);
    Bubble(kRight, {"tutorial_100_4"});
    co_await BubbleThenMask();
    FingerPlus();
    co_await engine::WaitUntil([this] { return SlotSet(2); });
    UnMaskedAB();
    Save(1);
    SpotStart(targets[2].Get(), 1.3f, false);
    Bubble(kRight, {"tutorial_100_5"});
    co_await BubbleThenMask();
    FingerPlus();
    co_await engine::WaitUntil([this] { return !SlotSet(2); });
    UnMaskedAB();
    ShowSlot(3, true);
    co_await engine::NextFrame{};
    runningTutorial = {};
    co_return;
  }

  if (step == 1) {
    co_await CameraTo(kCameraHeight);
    SpotStart(targets[0].Get(), 1.4f, false);
    Bubble(kRight, {"tutorial_101_1"});
    co_await BubbleThenMask();
    FingerPlus();
    co_await engine::WaitUntil([this] { return GrandparentShown(4); });
    UnMaskedAB();
    isTouchEnabled = false;
    co_await engine::WaitUntil([this] { return AnimationDone(4, false); });
    SpotStart(targets[4].Get(), kSpotSize, false);
    Bubble(kRight, {"tutorial_101_2", "tutorial_101_3"});
    co_await BubbleThenMask();
    FingerPlus();
    Save(2);
    SetTutorialGuide("tutorial_guide_102", "Food/food_1", true);
    co_await engine::WaitUntil([this] { return !SlotSet(4); });
    UnMaskedAB();
    ShowSlot(5, false);
    isTouchEnabled = true;
    CameraDrag(true);
    co_await engine::NextFrame{};
    runningTutorial = {};
    co_return;
  }

  if (step == 2) {
    ShowSlot(6, true);
    SpotStart(targets[6].Get(), kSpotSize, true);
    Bubble(kLeft, {"tutorial_share_101"});
    co_await BubbleThenMask();
    co_await engine::WaitUntil([this] { return SlotSet(7); });
    UnMaskedAB();
    isTouchEnabled = false;
    Scrolling(7, false, false);
    co_await engine::WaitUntil([this] { return AnimationDone(7, false); });
    // The whole list first, then its first row.
    engine::GameObject* row = SlotObject(7);
    engine::Transform* parent = row != nullptr ? row->GetTransform().Parent() : nullptr;
    SpotStart(parent != nullptr ? parent->Parent() : nullptr, kSpotSize, false);
    Bubble(kRight, {"tutorial_102_1", "tutorial_102_1"});
    co_await BubbleThenMask();
    SpotStart(targets[7].Get(), kSpotSize, false);
    Bubble(kRight, {"tutorial_102_2", "tutorial_102_2"});
    co_await BubbleThenMask();
    FingerPlus();
    co_await engine::WaitUntil([this] { return !SlotSet(7); });
    UnMaskedAB();
    Save(3);
    co_await Spot(8, 1.3f, true);
    Finger();
    co_await engine::WaitUntil([this] { return ScreenAboveHidden<UIUpgrade>(8); });
    SetGuideTarget(nullptr, false);
    ShowSlot(13, true);
    co_await CameraTo(kCameraHeight);
    engine::GameObject* cover = SlotObject(9);
    engine::Image* picture =
        cover != nullptr ? cover->GetComponentInChildren<engine::Image>(true) : nullptr;
    if (picture != nullptr) {
      SpotStart(&picture->GetTransform(), kSpotSize, false);
      Bubble(kRight, {"tutorial_102_3", "tutorial_102_4"});
      co_await BubbleThenMask();
      FingerPlus();
    }
    co_await engine::WaitUntil([this] { return !SlotSet(9); });
    UnMaskedAB();
    ShowSlot(10, true);
    SetTutorialGuide("tutorial_guide_103", "Food/food_1", true);
    CameraDrag(true);
    runningTutorial = {};
    co_await engine::NextFrame{};
    // Harmless from here on: the guide bar follows the dish once it passes level 9.
    co_await engine::WaitUntil([this] { return DishAboveLevel(1, 9); });
    SetTutorialGuide("tutorial_guide_104", "Food/food_1", true);
    co_return;
  }

  if (step == 3) {
    SpotStart(targets[11].Get(), kSpotSize, false);
    Bubble(kRight, {"tutorial_103_1"});
    co_await BubbleThenMask();
    FingerPlus();
    co_await engine::WaitUntil([this] { return SlotShown(12); });
    UnMaskedAB();
    isTouchEnabled = true;
    CameraDrag(true);
    ShowMask(false);
    Save(4);
    StartAbGroupTest(2);
    runningTutorial = {};
    co_return;
  }

  if (step == 4) {
    HireFirstStaff();
    co_await engine::WaitUntil([this] { return Stage() && Stage()->Check_Order_Remain(); });
    SpotStart(targets[12].Get(), 1.5f, false);
    Bubble(kRight, {"tutorial_104_1"});
    co_await BubbleThenMask();
    FingerPlus();
    co_await engine::WaitUntil([this] { return GrandparentShown(13); });
    isTouchEnabled = false;
    UnMaskedAB();
    co_await engine::WaitForSeconds(0.5);
    co_await Spot(13, kSpotSize, true);
    FingerPlus();
    // The bench cover that comes up stores itself in slot 14.
    co_await engine::WaitUntil([this] { return SlotSet(14); });
    SpotStart(targets[14].Get(), 1.3f, false);
    Bubble(kRight, {"tutorial_100_5"});
    co_await BubbleThenMask();
    FingerPlus();
    Save(5);
    co_await engine::WaitUntil([this] { return !SlotSet(14); });
    UnMaskedAB();
    ShowSlot(0, true);
    SpotStart(targets[0].Get(), kSpotSize, true);
    Bubble(kLeft, {"tutorial_104_2"});
    co_await engine::WaitUntil([this] { return AdBoostRuns(); });
    UnMaskedAB();
    SetTutorialGuide("tutorial_guide_105", kUpgradeIcon, true);
    CameraDrag(true);
    runningTutorial = {};
    co_return;
  }

  if (step == 5) {
    co_await CloseTheOpenScreen();
    ShowSlot(3, true);
    SpotStart(targets[3].Get(), kSpotSize, false);
    Bubble(kRight, {"tutorial_share_101"});
    co_await BubbleThenMask();
    FingerPlus();
    co_await engine::WaitUntil([this] { return SlotSet(4); });
    UnMaskedAB();
    isTouchEnabled = false;
    Scrolling(4, false, false);
    co_await engine::WaitUntil([this] { return AnimationDone(4, false); });
    co_await Spot(15, kSpotSize, true);
    co_await engine::WaitUntil([this] { return AnimationDone(15, false); });
    Bubble(kLeft, {"tutorial_105_1", "tutorial_105_2", "tutorial_105_3", "tutorial_105_3"});
    co_await BubbleThenMask();
    SpotStart(targets[4].Get(), kSpotSize, false);
    Bubble(kLeft, {"tutorial_105_4"});
    co_await BubbleThenMask();
    FingerPlus();
    co_await engine::WaitUntil([this] { return !SlotSet(4); });
    Save(6);
    UnMaskedAB();
    co_await engine::WaitUntil([this] { return SlotSet(16); });
    SpotStart(targets[16].Get(), kSpotSize, true);
    Bubble(kLeft, {"tutorial_105_5", "tutorial_105_6"});
    co_await BubbleThenMask();
    isTouchEnabled = false;
    CameraDrag(true);
    co_await Spot(5, kSpotSize, true);
    Finger();
    co_await engine::WaitUntil([this] { return SlotHidden(6); });
    UnMaskedAB();
    isTouchEnabled = true;
    runningTutorial = {};
    PlayStep(6);
    co_return;
  }

  if (step == 6) {
    co_await PlaceTheTip();
    Save(7);
    CameraDrag(false);
    SpotStart(targets[7].Get(), kSpotSize, false);
    Bubble(kLeft, {"tutorial_106_1", "tutorial_106_2"});
    co_await BubbleThenMask();
    FingerPlus();
    co_await engine::WaitUntil([this] { return !SlotSet(7); });
    UnMaskedAB();
    SetTutorialGuide("tutorial_guide_106", "Food/food_2", true);
    CameraDrag(true);
    runningTutorial = {};
    co_return;
  }

  if (step == 7) {
    ShowSlot(0, false);
    Save(8);
    CameraDrag(true);
    isTouchEnabled = true;
    runningTutorial = {};
    SetTutorialGuide("tutorial_guide_108", kUpgradeIcon, true);
    co_return;
  }

  if (step == 8) {
    co_await CloseTheUpgradeList();
    const bool ownsAdGem = data->GetUserData<Toy_Data>([](const Toy_Data& t) {
      return t.type == Toy_Type::Ad_Gem;
    }) != nullptr;
    if (ownsAdGem) {
      co_await engine::NextFrame{};
    } else {
      SpotStart(targets[2].Get(), kSpotSize, false);
      Bubble(kLeft, {"tutorial_share_102"});
      co_await BubbleThenMask();
      FingerPlus();
      co_await engine::WaitUntil([this] { return SlotSet(3); });
      UnMaskedAB();
      isTouchEnabled = false;
      Scrolling(3, false, false);
      co_await engine::WaitUntil([this] { return AnimationDone(3, false); });
      SpotStart(targets[3].Get(), kSpotSize, false);
      Bubble(kLeft, {"tutorial_108_1", "tutorial_108_2"});
      co_await BubbleThenMask();
      FingerPlus();
      co_await engine::WaitUntil([this] { return !SlotSet(3); });
      UnMaskedAB();
      co_await engine::WaitUntil([this] { return SlotSet(7); });
      SpotStart(targets[7].Get(), kSpotSize, true);
      Bubble(kLeft, {"tutorial_108_3", "tutorial_108_4", "tutorial_108_4"});
      co_await BubbleThenMask();
      UnMaskedAB();
      co_await Spot(4, kSpotSize, true);
      Finger();
      co_await engine::WaitUntil([this] { return ScreenAboveHidden<UIManagement>(4); });
      co_await engine::NextFrame{};
    }
    co_await TakeTheRoamingReward();
    SetTutorialGuide("tutorial_guide_109", kUpgradeAllIcon, true);
    CameraDrag(true);
    runningTutorial = {};
    if (StageManager* stage = Stage()) stage->OpenYoutubePopup(false);
    co_return;
  }

  if (step == 9) {
    ShowSlot(3, false);
    co_await engine::WaitUntil([this] { return SlotSet(0); });
    SpotStart(targets[0].Get(), kSpotSize, false);
    Bubble(kRight, {"tutorial_109_1"});
    co_await BubbleThenMask();
    FingerPlus();
    co_await engine::WaitUntil([this] { return SlotShown(1); });
    UnMaskedAB();
    ShowSlot(3, true);
    Save(10);
    co_await engine::WaitUntil([this] { return AnimationDone(15, true); });
    SpotStart(targets[15].Get(), 1.4f, false);
    Bubble(kRight, {"tutorial_110_1", "tutorial_110_1"});
    co_await BubbleThenMask();
    co_await engine::WaitUntil([this] { return SlotShown(2); });
    UnMaskedAB();
    co_await Spot(2, kSpotSize, false);
    FingerPlus();
    co_await engine::WaitUntil([this] { return SlotHidden(1); });
    UnMaskedAB();
    SpotStart(targets[3].Get(), kSpotSize, false);
    Bubble(kRight, {"tutorial_110_2"});
    co_await BubbleThenMask();
    FingerPlus();
    CameraDrag(true);
    runningTutorial = {};
    if (StageManager* stage = Stage()) stage->UpdateMainUI();
    co_return;
  }

  if (step == 10) {
    UnMaskedAB();
    co_await engine::WaitUntil([this] { return SlotShown(4); });
    co_await engine::WaitUntil([this] { return SlotSet(5); });
    Scrolling(4, false, true);
    SpotStart(targets[5].Get(), kSpotSize, false);
    Bubble(kRight, {"tutorial_110_3"});
    co_await BubbleThenMask();
    FingerPlus();
    co_await engine::WaitUntil([this] { return SlotShown(6); });
    UnMaskedAB();
    UnMaskedCharacter(true, true);
    SpotStart(targets[13].Get(), kSpotSize, false);
    Bubble(kRight, {"tutorial_110_4", "tutorial_110_5", "tutorial_110_5"});
    co_await BubbleThenMask();
    SpotStart(targets[7].Get(), kSpotSize, false);
    Bubble(kRight, {"tutorial_110_6", "tutorial_110_7"});
    co_await BubbleThenMask();
    FingerPlus();
    co_await engine::WaitUntil([this] { return SlotHidden(6); });
    Scrolling(4, true, true);
    UnMaskedAB();
    Save(11);
    CameraDrag(true);
    isTouchEnabled = true;
    runningTutorial = {};
    SetTutorialGuide("tutorial_guide_111", kUpgradeIcon, true);
    co_return;
  }

  if (step == 11) {
    Save(12);
    CameraDrag(true);
    isTouchEnabled = true;
    runningTutorial = {};
    SetTutorialGuide("tutorial_guide_111", kUpgradeIcon, true);
    co_return;
  }

  if (step == 12) {
    co_await engine::WaitUntil([this] { return AnimationDone(8, false); });
    co_await Spot(8, kSpotSize, true);
    Finger();
    co_await engine::WaitUntil([this] { return SlotHidden(9); });
    UnMasked();
    ShowSlot(10, true);
    SpotStart(targets[10].Get(), kSpotSize, false);
    UnMaskedCharacter(false, true);
    Bubble(kLeft, {"tutorial_share_101"});
    co_await BubbleThenMask();
    FingerPlus();
    co_await engine::WaitUntil([this] { return SlotShown(11); });
    UnMaskedAB();
    isTouchEnabled = false;
    co_await engine::WaitUntil([this] { return AnimationDone(11, true); });
    UnMaskedCharacter(true, true);
    SpotStart(targets[14].Get(), kSpotSize, false);
    Bubble(kRight, {"tutorial_112_1", "tutorial_112_2"});
    co_await BubbleThenMask();
    co_await Spot(12, kSpotSize, false);
    FingerPlus();
    co_await engine::WaitUntil([this] { return SlotHidden(11); });
    UnMaskedAB();
    Save(13);
    SetTutorialGuide("tutorial_share_103", kUpgradeAllIcon, true);
    CameraDrag(true);
    isTouchEnabled = true;
    runningTutorial = {};
    co_return;
  }

  if (step == 16) {
    if (!IncomeItemPays()) {
      Finish();
      co_return;
    }
    ShowSlot(4, true);
    co_await engine::WaitUntil([this] { return AnimationDone(0, false); });
    co_await Spot(0, kSpotSize, true);
    Finger();
    co_await engine::WaitUntil([this] { return SlotHidden(1); });
    UnMasked();
    SpotStart(targets[2].Get(), kSpotSize, true);
    Bubble(kRight, {"tutorial_share_101"});
    co_await BubbleThenMask();
    co_await engine::WaitUntil([this] { return SlotSet(3); });
    UnMaskedAB();
    isTouchEnabled = false;
    co_await engine::WaitUntil([this] { return AnimationDone(3, false); });
    UnMaskedCharacter(true, true);
    SpotStart(targets[5].Get(), kSpotSize, false);
    Bubble(kLeft, {"tutorial_115_1", "tutorial_115_2", "tutorial_115_3", "tutorial_115_3"});
    co_await BubbleThenMask();
    SpotStart(targets[3].Get(), kSpotSize, false);
    Bubble(kLeft, {"tutorial_115_4", "tutorial_115_5"});
    co_await BubbleThenMask();
    FingerPlus();
    co_await engine::WaitUntil([this] { return !SlotSet(3); });
    UnMaskedAB();
    if (engine::GameObject* box = popup.Get()) box->SetActive(false);
    Save(17);
    SetTutorialGuide("tutorial_share_103", kUpgradeAllIcon, true);
    CameraDrag(true);
    runningTutorial = {};
    co_return;
  }

  if (step == 17) {
    SpotStart(targets[0].Get(), kSpotSize, false);
    Bubble(kRight, {"tutorial_117_1", "tutorial_117_2"});
    co_await BubbleThenMask();
    FingerPlus();
    co_await engine::WaitUntil([this] { return SlotShown(1); });
    UnMaskedAB();
    SpotStart(targets[2].Get(), kSpotSize, false);
    Bubble(kRight, {"tutorial_117_3"});
    co_await BubbleThenMask();
    FingerPlus();
    co_await engine::WaitUntil([this] { return SlotSet(3); });
    UnMaskedAB();
    isTouchEnabled = false;
    co_await engine::WaitUntil([this] { return AnimationDone(3, false); });
    SpotStart(targets[3].Get(), kSpotSize, false);
    Bubble(kRight, {"tutorial_117_4"});
    co_await BubbleThenMask();
    FingerPlus();
    co_await engine::WaitUntil([this] { return SlotShown(4); });
    UnMaskedAB();
    SpotStart(targets[5].Get(), kSpotSize, false);
    Bubble(kRight, {"tutorial_117_5", "tutorial_117_6"});
    co_await BubbleThenMask();
    FingerPlus();
    co_await engine::WaitUntil([this] { return SlotShown(6); });
    UnMaskedAB();
    CameraDrag(true);
    runningTutorial = {};
    Save(18);
    SetTutorialGuide("tutorial_guide_113", kUpgradeIcon, true);
    co_return;
  }

  if (step == 18) {
    Save(19);
    co_await engine::WaitForSeconds(0.1);
    co_await Spot(7, kSpotSize, true);
    Finger();
    co_await engine::WaitUntil([this] { return SlotHidden(8); });
    UnMasked();
    SpotStart(targets[9].Get(), kSpotSize, true);
    Bubble(kRight, {"tutorial_share_102"});
    co_await BubbleThenMask();
    co_await engine::WaitUntil([this] { return SlotShown(10); });
    isTouchEnabled = false;
    co_await engine::WaitUntil([this] { return AnimationDone(10, true); });
    UnMaskedAB();
    SpotStart(targets[12].Get(), kSpotSize, false);
    Bubble(kRight, {"tutorial_118_1", "tutorial_118_2", "tutorial_118_3", "tutorial_118_4"});
    co_await BubbleThenMask();
    co_await Spot(11, kSpotSize, true);
    Finger();
    co_await engine::WaitUntil([this] { return SlotHidden(10); });
    UnMaskedAB();
    runningTutorial = {};
    isTouchEnabled = true;
    SetTutorialGuide("tutorial_share_103", kUpgradeAllIcon, true);
    co_return;
  }
}

}  // namespace game
