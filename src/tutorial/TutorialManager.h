#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class AddDataManager;
class CustomUnmask;
class DataManager;
class MainCamera;
class PopupTutorialText;
class StageManager;

// The scripted tutorial of the play scene; it lives with the stage scene. It keeps the
// saved step caught up with the stage, starts a step's script when the game asks for it,
// holds input back while one runs (the touch gate, the camera's drag switch and the running
// flag), and holds the objects the scripts point the spotlight at.
class TutorialManager : public Singleton<TutorialManager> {
 public:
  static constexpr std::size_t kTargetCount = 17;
  static constexpr int kLastStep = 18;
  static constexpr const char* kScriptBGroup = "B";

  // Catches the saved step up to the stage's tStep, granting what the skipped steps hand out.
  void CheckStepOverride();
  // Closes the offline-earnings screen, then starts the script of a step unless one runs.
  void PlayStep(int currentStep);
  // While a step's script is registered and has not ended.
  bool IsRunningTutorial() const;
  // The step scripts of group "B" and of the other groups; only PlayStep starts them.
  engine::Routine StartTutorial(int step);
  engine::Routine StartABTutorial(int step);

  // Hides the mask, the finger and the text box.
  void UnMasked();
  // Hides the mask, the finger and the speech bubble.
  void UnMaskedAB();
  void UnMaskedCharacter(bool downPos, bool isActive);
  // Puts the finger over the target (raised by half its height) and shows or hides it.
  void SetGuideTarget(engine::Transform* target, bool isActive);
  // The same placement, then the touch gate opens and the finger shows.
  void SetGuideFinger(engine::Transform* target);
  // The text box's text; with targetSet it moves under (or with isTop over) the spotlight.
  void SetPopupText(const std::string& str, bool targetSet, bool isTop);
  void SetTutorialMent(const std::string& mText, bool isActive);
  void SetTutorialIcon(std::string_view path, bool isActive);
  // After a language change while a script runs.
  void UpdateTutorialMent();
  void SetTutorialGuide(std::string_view unloadText, std::string_view unloadImgPath, bool isActive);
  // The guide bar of the current step (group A only).
  void StartGuideNotice();
  void StartAbGroupTest(int testNum);

  // Step building blocks of the scripts.
  // The spotlight on a slot; waits until its animation has ended.
  engine::Routine Spot(std::size_t slot, float endSize, bool isTouch);
  // Starts the spotlight on a target without waiting; the target is what a finger is
  // asked to tap (or to look at) until the next unmask.
  void SpotStart(engine::Transform* target, float endSize, bool isTouch);
  // No spotlight animation runs (or there is no mask).
  bool MaskDone() const;
  // What the shown spotlight lights, once its animation has ended and the gate is open:
  // the thing a player is asked to tap. Null while nothing is lit or the hole still moves.
  engine::Transform* LitTarget() const;
  // Script A's bubble is waiting for taps (shown, lines left).
  bool BubbleWaiting() const;
  // Words of a step are shown: script A's bubble, script B's text box or the note beside the
  // ad boost.
  bool WordsShown() const;
  // Scrolls the camera to a height a step a frame. It also ends when the camera stops
  // short of it (a fixed camera, or a height outside the scroll range), which would
  // otherwise hold the step forever.
  engine::Routine CameraTo(float height);
  // Slot k holds a live object.
  bool SlotSet(std::size_t slot) const;
  engine::GameObject* SlotObject(std::size_t slot) const;
  bool SlotShown(std::size_t slot) const;
  bool IsGroupB() const;

  // Set in the scene: the step a player entering this stage is moved up to; after the
  // wake step, the current step.
  int tStep = 0;
  // The highlight slots: objects that screens and world objects point the spotlight at.
  std::array<engine::Ref<engine::Transform>, kTargetCount> targets;
  engine::Ref<CustomUnmask> customUnmask;
  engine::Ref<engine::Image> foodIcon;
  engine::Ref<engine::Text> tutorialText;
  engine::Ref<MainCamera> mainCamera;
  // The touch gate of every button, tap handler and the pop-ups' outside taps.
  bool isTouchEnabled = true;
  // The running step script; empty when none runs.
  engine::RoutineHandle runningTutorial;
  engine::Ref<engine::RectTransform> guideFinger;
  // Script B's text box: its first text label holds the text.
  engine::Ref<engine::GameObject> popup;
  engine::Ref<engine::GameObject> abPopup;
  // Script A's guide bar over the HUD: a text label and, among its direct children, an
  // image. The HUD hides it once the goal is reached.
  engine::Ref<engine::GameObject> guide;
  std::map<std::string, bool> tutorials;
  engine::Ref<PopupTutorialText> popupTutorialText;
  // Scene objects the scripts show: a note beside the ad boost and two banners.
  engine::Ref<engine::GameObject> note;
  std::array<engine::Ref<engine::GameObject>, 2> banners;
  DataManager* dataMgr = nullptr;
  AddDataManager* addDataMgr = nullptr;
  StageManager* stageMgr = nullptr;

  // The steps whose scripts were started, in order (for the run's log and tests).
  std::vector<int> playedSteps;
  // What the spotlight was last fitted to; cleared by an unmask.
  engine::Ref<engine::Transform> spotTarget;
  // Spotlights started so far: tells one lighting of a target from the next.
  int spotCount = 0;

  static constexpr float kGuideIconSize = 100;
  // The spotlight's end size where a step names none.
  static constexpr float kSpotSize = 1.1f;
  // Where steps 1 and 2 bring the camera.
  static constexpr float kCameraHeight = -4.8f;

 protected:
  // Scene-local: the base step is left out on purpose.
  void Awake() override;
  void Start() override;

 private:
  void GrantSkipped(int step);
  // The main character does not work the floor yet, so on a stage without staff nobody
  // would take the order a step waits for, and the step holds every button: the stage's
  // first chef and server are hired for it (the start save has them on the first stage).
  void HireFirstStaff();
  // Script helpers.
  StageManager* Stage() const;
  void ShowSlot(std::size_t slot, bool on);
  void ShowMask(bool on);
  void CameraDrag(bool on);
  // Save n: the current step and the saved step.
  void Save(int n);
  // Camera drag and gate open, the running flag cleared.
  void Finish();
  // The finger at the hole (script B) and, with the gate opened, the same (script A).
  void Finger();
  void FingerPlus();
  // Script B's text box under (or over) the hole, with a localised key.
  void Text(const char* key, bool isTop);
  // Script A's bubble on a side with its keys; the bubble waits for the player's taps.
  void Bubble(bool isRight, std::initializer_list<const char*> keys);
  // Waits for the bubble's end and then for the spotlight's.
  engine::Routine BubbleThenMask();
  engine::Routine WaitMask();
  // Segments both scripts share. Step 5 closes the screen it was started over (slot 2) by
  // its close button (slot 1); step 8 the upgrade list above slot 1.
  engine::Routine CloseTheOpenScreen();
  engine::Routine CloseTheUpgradeList();
  // Step 6: the tutorial tip placed and stored in slot 7.
  engine::Routine PlaceTheTip();
  // Step 8: the HUD's roaming reward restarted, lit once it comes and taken; step 9 saved.
  engine::Routine TakeTheRoamingReward();
  bool BubbleDone() const;
  bool SlotHidden(std::size_t slot) const { return !SlotShown(slot); }
  bool GrandparentShown(std::size_t slot) const;
  // The first animator on the slot's object or above it (own: the object's own), at or
  // past its end (strictly past it with `past`). No animator reads as done.
  bool AnimationDone(std::size_t slot, bool own, bool past = false) const;
  // The first scroll view above the slot's object (under: on it or below it).
  void Scrolling(std::size_t slot, bool on, bool under);
  // The screen of type T on the slot's object or above it is hidden (or missing).
  template <class T>
  bool ScreenAboveHidden(std::size_t slot) const;
  // The own animation of the upgrade screen above the slot has played.
  bool UpgradeAnimationDone(std::size_t slot) const;
  // The HUD on slot 5's object restarts its roaming reward for the tutorial.
  void RestartAdReward();
  bool AdBoostRuns() const;
  // Boost item 3 pays ten minutes of the stage's income, and its button is grey on a stage
  // with no workbench: step 16, which waits for it to be used, would hold the player there
  // for good. It lets go at once instead (the boost button still hidden, step 16 still
  // saved), and the next upgrade bought plays it again. Without a stage manager nothing tells, and
  // the step goes on.
  bool IncomeItemPays() const;
  bool DishAboveLevel(int foodNum, int level) const;
  engine::Transform* MaskTransform() const;
  MainCamera* Camera() const;
};

}  // namespace game
