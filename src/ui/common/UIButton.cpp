/*
 * Runs a button's tap actions and animates its scale, sounds and gray look. Awake records the
 * resting scale, colours and materials that the effects and the gray calls later return to.
 * Pointer events pass the touch gate and then follow one of two styles: with isClickEffect set, a
 * press grows the button and the release shrinks it; without it, a tap plays one pulse. The scale
 * routines share currentEffect, which is stopped before another takes over so that two don't write
 * the scale at once.
 */
#include "ui/common/UIButton.h"

#include <algorithm>
#include <utility>

#include "core/Extensions.h"
#include "data/SoundManager.h"
#include "engine/Assets.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "tutorial/TutorialManager.h"
#include "ui/common/Palette.h"

namespace game {

namespace {

// Gives each caller its own instance, so changing one gray image can't alter the loaded material.
// Null when the material isn't found.
std::shared_ptr<const engine::Material> GrayCopy(std::string_view path) {
  ui::Palette::RegisterAssets();
  std::shared_ptr<const engine::Material> source = engine::Assets::LoadMaterial(path);
  if (!source) return nullptr;
  return engine::Material::Instantiate(*source);
}

float Delta(const engine::Behaviour& b) {
  return static_cast<float>(b.GetWorld().GetClock().DeltaTime());
}

}  // namespace

// Asked afresh at each event, so a press can be let through and its release refused.
bool UIButton::TutorialTouchEnabled() {
  const TutorialManager* tutorial = TutorialManager::CheckInstance();
  return tutorial == nullptr || tutorial->isTouchEnabled;
}

// The label and child image must exist by now, and the scale must be the resting one; after a
// later change of scale, call ReLoadScale.
void UIButton::Awake() {
  UIBase::Awake();
  originalScale = GetTransform().LocalScale();
  button = GetComponent<engine::Button>();
  if (engine::Button* standard = button.Get()) {
    // The listener holds a Ref rather than the bare pointer, so a click that comes after this
    // button is gone does nothing.
    engine::Ref<UIButton> self(this);
    standard->OnClick += [self] {
      if (UIButton* b = self.Get()) b->OnClick();
    };
  }
  text = GetComponentInChildren<engine::Text>();
  childImage = Extensions::GetComponentInOnlyChildren<engine::Image>(GetTransform());
  if (engine::Text* label = text.Get()) {
    preColor = label->GetColor();
    preTextMtrl = label->FontMaterial();
  }
  if (engine::Image* image = childImage.Get()) {
    preImgSprite = image->GetSprite();
    preChildColor = image->GetColor();
    preChildMtrl = image->GetMaterial();
  }
}

void UIButton::OnDestroy() {
  ClearAction();
  UIBase::OnDestroy();
}

void UIButton::SetAction(std::function<void()> action) {
  buttonAction += std::move(action);
}

void UIButton::ClearAction() {
  buttonAction.Clear();
  const engine::Vector3 s = originalScale;
  // A button made at zero scale is left as it is: putting that scale back would make it vanish if
  // it has been scaled up since.
  if (s.x * s.x + s.y * s.y + s.z * s.z < 1e-10f) return;
  GetTransform().SetLocalScale(originalScale);
  StopAllCoroutines();
  // Stopping the routines doesn't empty the handle, and OnPointerDown starts its effect only when
  // it is empty.
  currentEffect = {};
}

void UIButton::PlayAction() {
  buttonAction.Invoke();
}

void UIButton::PlayButtonSound(ButtonSoundType type) const {
  if (SoundManager* sound = soundMgr.Get()) sound->PlaySound(type);
}

void UIButton::SetScale(engine::Vector3 scale) {
  GetTransform().SetLocalScale(scale);
}

engine::Vector3 UIButton::Lerp(engine::Vector3 a, engine::Vector3 b, float t) {
  return a + (b - a) * t;
}

// A stopped routine leaves the scale wherever it had got to, so the resting scale is put back
// here.
void UIButton::StopEffect() {
  if (currentEffect) StopCoroutine(currentEffect);
  SetScale(originalScale);
}

void UIButton::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  if (!TutorialTouchEnabled() || !isTouchEnabled || !clickEnable) return;
  // With isClickEffect set, the press and release have already animated the button, so the tap
  // adds no pulse.
  if (!isClickEffect) {
    StopEffect();
    currentEffect = StartCoroutine(ClickEffect());
  }
  if (buttonAction.Count() > 0) buttonAction.Invoke();
}

void UIButton::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  if (!TutorialTouchEnabled() || !isTouchEnabled) return;
  isPressed = true;
  repeatTime = kDefaultRepeat;
  if (!currentEffect && isClickEffect) currentEffect = StartCoroutine(DownEffect());
  if (isSound) PlayButtonSound(ButtonSoundType::buttonDown);
}

void UIButton::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  // Cleared before the gate, so a button blocked in mid-press doesn't stay pressed and keep
  // ButtonHoldEffect running.
  isPressed = false;
  if (!TutorialTouchEnabled() || !isTouchEnabled) return;
  if (currentEffect && isClickEffect) {
    // Stops the growing before the shrinking starts; UpEffect carries on from the scale reached.
    StopCoroutine(currentEffect);
    StartCoroutine(UpEffect());
  }
  if (isSound) PlayButtonSound(ButtonSoundType::buttonUp);
}

void UIButton::OnPointerExit(engine::PointerEventData& /*eventData*/) {
  // A lifted finger leaves whatever it touched; only a finger still down that slides off
  // cuts the look short, so a tap's release and pulse still play out.
  if (!isPressed || !currentEffect) return;
  StopCoroutine(currentEffect);
  currentEffect = {};
  SetScale(originalScale);
}

void UIButton::SetSoundEnable(bool enable, ClickType /*type*/) {
  isSound = enable;
}

// Not a coroutine itself: the sound plays when this is called, and the returned routine does the
// scaling. With the defaults, a scale of 1 goes to 1.1 and back in 0.2 s.
engine::Routine UIButton::ClickEffect() {
  // The pulse has its own sound, whatever isSound says.
  PlayButtonSound(ButtonSoundType::buttonClick);
  return ScaleThrough({originalScale, originalScale * scaleFactor, originalScale});
}

// Ends at the enlarged scale and leaves it there until the release or a finger sliding off
// restores it.
engine::Routine UIButton::DownEffect() {
  return ScaleThrough({originalScale, originalScale * scaleFactor});
}

// Takes the stops by value so that the suspended coroutine owns them after the caller's list is
// gone.
engine::Routine UIButton::ScaleThrough(std::vector<engine::Vector3> stops) {
  for (size_t i = 1; i < stops.size(); ++i) {
    // A duration of zero skips the loop, and with it the division, and goes straight to the stop.
    for (float elapsed = 0; elapsed < duration; elapsed += Delta(*this)) {
      SetScale(Lerp(stops[i - 1], stops[i], std::clamp(elapsed / duration, 0.0f, 1.0f)));
      co_await engine::NextFrame{};
    }
    // The loop ends without reaching the full fraction, so the exact stop is set here.
    SetScale(stops[i]);
  }
}

engine::Routine UIButton::UpEffect() {
  for (float elapsed = 0; elapsed < duration; elapsed += Delta(*this)) {
    // Starts each step from the current scale rather than a fixed one, so a press released early
    // shrinks without a jump.
    const engine::Vector3 now = GetTransform().LocalScale();
    SetScale(Lerp(now, originalScale, std::clamp(elapsed / duration, 0.0f, 1.0f)));
    co_await engine::NextFrame{};
  }
  SetScale(originalScale);
  // Empties the handle so that the next press can start DownEffect.
  currentEffect = {};
}

// Start it after OnPointerDown, which sets isPressed and resets repeatTime. The press is tested
// only after each wait, so a release takes effect at the next wake-up. Once the wait is shorter
// than the 0.2 s pulse, StopEffect cuts the pulse and the next starts from the resting scale.
engine::Routine UIButton::ButtonHoldEffect() {
  while (true) {
    StopEffect();
    if (!isPressed) co_return;
    currentEffect = StartCoroutine(ClickEffect());
    co_await engine::WaitForSeconds(repeatTime);
    repeatTime = std::max(minTime, repeatTime - intervalTime);
  }
}

// Clearing the gray gives the label the colour recorded in Awake, so it must have run first.
void UIButton::SetGray(bool set) {
  isTouchEnabled = !set;
  if (engine::Text* label = text.Get()) label->SetColor(set ? kGrayLabel : preColor);
  engine::Image* image = childImage.Get();
  if (image == nullptr) return;
  if (!set) {
    image->SetMaterial(nullptr);
    return;
  }
  const bool onUiLayer = image->GetGameObject().Layer() == "UI";
  image->SetMaterial(
      GrayCopy(onUiLayer ? ui::Palette::kGrayUIMaterial : ui::Palette::kGrayMaterial));
}

void UIButton::SetAllGray(bool isGray) {
  // Switched off, neither the standard button nor this one takes pointer events.
  if (engine::Button* standard = button.Get()) standard->SetEnabled(!isGray);
  SetEnabled(!isGray);
  auto look = [&](engine::Image* image) {
    if (image == nullptr) return;
    image->SetMaterial(isGray ? GrayCopy(ui::Palette::kGrayMaterial) : nullptr);
  };
  look(GetComponent<engine::Image>());
  look(childImage.Get());
  engine::Text* label = text.Get();
  // The font turns gray only if Awake recorded a material to give back.
  if (label != nullptr && preTextMtrl) {
    label->SetFontMaterial(isGray ? GrayCopy(ui::Palette::kGrayFontMaterial) : preTextMtrl);
  }
}

void UIButton::SetColor(engine::Color color) {
  if (auto* image = GetComponent<engine::Image>()) image->SetColor(color);
}

void UIButton::SetAllColor(engine::Color color) {
  for (engine::Image* image : GetComponentsInChildren<engine::Image>(true)) image->SetColor(color);
}

// Call it at rest: in mid-effect it would record a scale such as 1.05 as the resting one, and the
// next press would grow to 1.155.
void UIButton::ReLoadScale() {
  originalScale = GetTransform().LocalScale();
}

void UIButton::ResetSize() {
  SetScale(originalScale);
}

void UIButton::ObjectActive(engine::GameObject* object, bool active) {
  if (object != nullptr) object->SetActive(active);
}

}  // namespace game
