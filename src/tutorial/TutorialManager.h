#pragma once

#include <array>
#include <cstddef>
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
  DataManager* dataMgr = nullptr;
  AddDataManager* addDataMgr = nullptr;
  StageManager* stageMgr = nullptr;

  // The steps whose scripts were started, in order (for the run's log and tests).
  std::vector<int> playedSteps;

  static constexpr float kGuideIconSize = 100;

 protected:
  // Scene-local: the base step is left out on purpose.
  void Awake() override;
  void Start() override;

 private:
  // Until a step's script is written, a started step holds the running flag until the
  // saved step moves on from it, as a script's end moves it.
  engine::Routine StandInScript(int step);
  void GrantSkipped(int step);
  MainCamera* Camera() const;
};

}  // namespace game
