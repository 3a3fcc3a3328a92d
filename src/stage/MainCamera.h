#pragma once

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class Camera;
}

namespace game {

class SoundManager;
class TutorialManager;

// The stage scene's camera: fits the view to the screen, scrolls the floor up and down
// under one finger with a short fling after a quick release, and takes the tutorial's
// scripted scrolls. Only its height ever changes, always within [clampMin, clampMax].
class MainCamera : public engine::Behaviour {
 public:
  // Screen and view set-up; runs once before the first frame.
  void DeviceOperation();
  // One step of a scripted scroll toward the height: 0.1 a call, ending exactly on it when
  // it lies within the range.
  void MoveCamera(float currentPosY);
  float Height() const;

  SoundManager* soundMgr = nullptr;
  TutorialManager* tutorialMgr = nullptr;
  float targetAspect = 0.5625f;
  float currentAspect = 0;
  // The tutorial's drag switch.
  bool isTouchEnabled = true;
  float clampMin = -9.6f;
  float clampMax = 1.2f;
  float inertiaDuration = 0.2f;
  // The finger's last movement a frame, in screen pixels; decays during a fling.
  engine::Vector2 inertiaVelocity;
  bool isMoving = false;
  // Cleared by a touch that starts on a screen element outside the world's own buttons and set
  // again only by a touch that ends away from every screen element, so a tap on a button
  // never turns into a scroll, nor does the drag right after it.
  bool isMoveEnabled = true;
  float inertiaTimer = 0;
  float lastMoveTime = 0;
  engine::Vector3 initialWorldPosition;
  // Where the camera sits when the view is too tall to scroll.
  float FixedPosY = -4.8f;
  // The largest fitted half-height at which scrolling stays on.
  float orthoSize = 13;

  static constexpr const char* kInterObjLayer = "Inter_Obj";
  static constexpr float kFlingWindow = 0.1f;
  static constexpr float kScriptedStep = 0.1f;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // Limits a height to the range; the lower bound wins when the range is empty.
  float Limit(float y) const;
  void SetHeight(float y);
  engine::Vector3 WorldUnder(engine::Vector2 screenPoint) const;
  bool TutorialRunning() const;
  // Returns false when the frame's input step ends the frame (a gated move).
  bool ReadTouch();
  void Fling();

  engine::Ref<engine::Camera> camera_;
};

}  // namespace game
