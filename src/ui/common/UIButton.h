#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/PointerHandlers.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"
#include "ui/common/UIBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
struct Material;
struct Sprite;
}  // namespace engine

namespace game {

enum class ButtonSoundType;

// The one button widget of the game (screens and the restaurant's world buttons): a tap
// gate, press and release scaling or a click pulse, button sounds, a visual hold-repeat and
// a gray look; a tap runs its list of actions.
//
// A tap passes the gate when the tutorial lets touches through (TutorialManager's
// isTouchEnabled; no tutorial manager lets them all through), the button is touch-enabled
// (SetGray clears it) and clickEnable is set. A press and a release test only the first two.
class UIButton : public UIBase,
                 public engine::PointerClickHandler,
                 public engine::PointerDownHandler,
                 public engine::PointerUpHandler,
                 public engine::PointerExitHandler {
 public:
  // Which sound SetSoundEnable switches.
  enum class ClickType { down = 1, click = 2, up = 3, close = 4 };

  static constexpr float kDefaultRepeat = 0.3f;
  static constexpr float minTime = 0.1f;
  static constexpr float intervalTime = 0.05f;
  static constexpr engine::Color kGrayLabel{0.5f, 0.5f, 0.5f, 1};

  engine::Ref<engine::Button> button;
  bool isTouchEnabled = true;
  bool isPressed = false;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Image> childImage;
  std::shared_ptr<const engine::Material> preChildMtrl;
  engine::Color preChildColor{0, 0, 0, 0};
  engine::Color preColor{0, 0, 0, 0};
  std::shared_ptr<const engine::Material> preTextMtrl;
  std::shared_ptr<const engine::Sprite> preImgSprite;
  float scaleFactor = 1.1f;
  float duration = 0.1f;
  engine::Vector3 originalScale;
  engine::RoutineHandle currentEffect;
  float repeatTime = kDefaultRepeat;
  engine::Event<> buttonAction;
  bool clickEnable = true;
  bool isClickEffect = true;
  bool isSound = true;

  // Actions added earlier stay: a caller that rebinds the button clears it first.
  void SetAction(std::function<void()> action);
  // Empties the actions; unless the button was made at zero scale, also puts the scale
  // back and stops every routine the button runs (effects, a gem bubble's gauge).
  void ClearAction();
  // Runs the actions at once: no gate, effect or sound.
  void PlayAction();

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  // The standard button's click listener.
  virtual void OnClick() {}
  virtual void SetSoundEnable(bool enable, ClickType type);

  // The visual hold-repeat pulse, for a subclass to start from its press: a click pulse, then
  // waits of 0.3 s shrinking by 0.05 s a repeat down to 0.1 s, until the press ends.
  engine::Routine ButtonHoldEffect();

  // Gray: untouchable, the label dimmed, the child image in a copy of the gray material.
  void SetGray(bool set) override;
  // The whole button gray (its own and its child image, its label's font) and taking no
  // pointer events while gray.
  void SetAllGray(bool isGray);
  void SetColor(engine::Color color);
  void SetAllColor(engine::Color color);
  void ReLoadScale();
  void ResetSize();
  static void ObjectActive(engine::GameObject* object, bool active);

  // Whether the tutorial lets touches through now.
  static bool TutorialTouchEnabled();

 protected:
  void Awake() override;
  void Start() override {}
  void OnEnable() override { OnShown(); }
  void OnDestroy() override;
  // Run each time the object is shown.
  virtual void OnShown() {}

  void PlayButtonSound(ButtonSoundType type) const;
  void StopEffect();
  engine::Routine ClickEffect();
  engine::Routine DownEffect();
  engine::Routine UpEffect();
  // From each scale to the next, each step over `duration`.
  engine::Routine ScaleThrough(std::vector<engine::Vector3> stops);

 private:
  void SetScale(engine::Vector3 scale);
  static engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float t);
};

}  // namespace game
