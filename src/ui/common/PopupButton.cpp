/*
 * Gives a pop-up button its caption, its gray look and its reaction to taps. Actions gather in
 * _buttonAction through SetAction, and OnPointerClick runs them after the click sound. The label
 * and the sound manager are looked up during wake-up and the first frame, and again on demand
 * while still empty, so a caller can set the text or a player can tap before those steps have run.
 */
#include "ui/common/PopupButton.h"

#include <string>

#include "core/Extensions.h"
#include "data/SoundManager.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "ui/common/Palette.h"

namespace game {

void PopupButton::Awake() {
  _text = GetComponentInChildren<engine::Text>(true);
  _childImage = Extensions::GetComponentInOnlyChildren<engine::Image>(GetTransform(), true);
}

void PopupButton::Start() {
  soundMgr = SoundManager::CheckInstance();
}

void PopupButton::OnDestroy() {
  _buttonAction.Clear();
  soundMgr.Reset();
}

void PopupButton::SetText(std::string_view text) {
  // A screen may fill its buttons before they woke (the screen's own show step runs first).
  if (!_text) _text = GetComponentInChildren<engine::Text>(true);
  if (engine::Text* label = _text.Get()) label->SetText(std::string(text));
}

void PopupButton::SetGrayMtrl(bool set) {
  auto* own = GetComponent<engine::Image>();
  engine::Text* label = GetComponentInChildren<engine::Text>(true);
  if (set) {
    if (label != nullptr) {
      const engine::Color c = _fontColor;
      // An all-zero colour means nothing is recorded yet. A second graying in a row finds a
      // recorded colour and skips this; otherwise it would record kGrayLabel and the label could
      // never get its own colour back.
      if (c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0) _fontColor = label->GetColor();
      label->SetColor(kGrayLabel);
    }
    if (own != nullptr) {
      ui::Palette::RegisterAssets();
      own->SetMaterial(engine::Assets::LoadMaterial(ui::Palette::kGrayMaterial));
    }
    return;
  }
  if (own != nullptr) own->SetMaterial(nullptr);
  const engine::Color c = _fontColor;
  // Without an earlier graying there is nothing to restore, and the label keeps the colour it has.
  if (label != nullptr && (c.r != 0 || c.g != 0 || c.b != 0 || c.a != 0)) label->SetColor(c);
}

void PopupButton::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  // A disabled button gives no sound either. PlayAction, by contrast, runs the actions whatever
  // _isEnable says.
  if (!_isEnable) return;
  // Fetched at the first frame; a tap in the same frame the button woke still sounds.
  if (!soundMgr) soundMgr = SoundManager::CheckInstance();
  if (SoundManager* sound = soundMgr.Get()) sound->PlaySound(ButtonSoundType::buttonClick);
  if (_buttonAction.Count() > 0) _buttonAction.Invoke();
}

void PopupButton::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  if (!isEffect) return;
  if (auto* own = GetComponent<engine::Image>()) own->SetColor(kPressedTint);
}

void PopupButton::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  if (!isEffect) return;
  // The release paints plain white, not the colour from before the press, so another tint on the
  // image does not outlast a press.
  if (auto* own = GetComponent<engine::Image>()) own->SetColor(engine::Color::White());
}

}  // namespace game
