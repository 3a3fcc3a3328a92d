#pragma once

#include <memory>

#include "engine/Behaviour.h"
#include "engine/MaterialModifier.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"

namespace engine {
class Camera;
class Canvas;
class Graphic;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

// The tutorial spotlight's hole: on a UI graphic inside the dimmed overlay, it makes that
// graphic cut its rectangle out of the overlay through the stencil, sits over a target (a
// screen element, a HUD element seen through its camera, or a world object seen through the
// main camera) and closes in on it.
class CustomUnmask : public engine::Behaviour, public engine::MaterialModifier {
 public:
  static constexpr engine::Vector2 s_Center{0.5f, 0.5f};
  static constexpr float kStartSize = 5;
  static constexpr float kDuration = 0.5f;
  static constexpr const char* kUiLayer = "UI";
  static constexpr const char* kMainUiLayer = "MainUI";

  // The animated spotlight: the touch gate closes, the hole starts at five times the target
  // and shrinks to endSize times it in half a second after waitTime; then the gate becomes
  // isTouch and isMoveEnd turns true.
  void FitToTargetStart(engine::Transform* target, float endSize, float waitTime, bool isTouch);
  // Places and sizes the hole over the target at once.
  void FitToTarget(engine::Transform* target);
  // The hole over the last animated target again, at the size the animation has reached: the
  // target may have moved since (laid out after the fit, or the picture's screen resized).
  void Refit();

  std::shared_ptr<const engine::Material> GetModifiedMaterial(
      std::shared_ptr<const engine::Material> baseMaterial) override;
  void SetDirty();

  engine::Graphic* graphic();
  bool showUnmaskGraphic() const { return m_ShowUnmaskGraphic; }
  void showUnmaskGraphic(bool on);
  bool onlyForChildren() const { return m_OnlyForChildren; }
  void onlyForChildren(bool on);

  engine::RectTransform* Rect() const;
  bool IsAnimating() const { return animation_.IsRunning(); }

  // Scene settings.
  bool m_OnlyForChildren = false;
  bool m_ShowUnmaskGraphic = false;
  engine::Ref<engine::Camera> cameraForScreenSpaceCamera;
  // Its object's scale scales the sizes of HUD targets.
  engine::Ref<engine::Transform> scaleScaler;

  bool isWorld = false;
  bool isMoveEnd = false;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Animate(float endSize, float time, bool isTouch);
  void SetGate(bool open);
  void ReleaseMaterials();

  engine::RoutineHandle animation_;
  engine::Ref<engine::Transform> target_;
  // The hole's size in the target's sizes.
  float sizeFactor_ = 1;
  std::shared_ptr<const engine::Material> _unmaskMaterial;
  std::shared_ptr<const engine::Material> _revertUnmaskMaterial;
  engine::Ref<engine::Graphic> _graphic;
  engine::Ref<engine::Canvas> _currentCanvas;
  engine::Ref<engine::Camera> _uiCamera;
};

}  // namespace game
