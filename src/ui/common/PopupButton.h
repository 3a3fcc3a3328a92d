#pragma once

#include <functional>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/PointerHandlers.h"
#include "engine/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class SoundManager;

// The light button of the title, the start-up pop-ups and the tutorial bubble: it needs no
// restaurant, tutorial gate or data manager. A tap plays the click sound and runs its
// actions while enabled; with isEffect its image darkens while pressed.
class PopupButton : public engine::Behaviour,
                    public engine::PointerClickHandler,
                    public engine::PointerDownHandler,
                    public engine::PointerUpHandler {
 public:
  static constexpr engine::Color kPressedTint{222.0f / 255, 222.0f / 255, 222.0f / 255, 1};
  static constexpr engine::Color kGrayLabel{0.5f, 0.5f, 0.5f, 1};

  engine::Ref<engine::Text> _text;
  engine::Ref<engine::Image> _childImage;
  engine::Event<> _buttonAction;
  // The label's colour before it was first grayed; clear until then.
  engine::Color _fontColor{0, 0, 0, 0};
  bool _isEnable = true;
  bool isEffect = false;
  engine::Ref<SoundManager> soundMgr;

  void SetAction(std::function<void()> action) { _buttonAction += std::move(action); }
  void ClearAction() { _buttonAction.Clear(); }
  void PlayAction() { _buttonAction.Invoke(); }
  void SetText(std::string_view text);
  // The own image in the gray material and the first label dimmed, or both back; the label's
  // own colour is recorded by the first call only.
  void SetGrayMtrl(bool set);
  void SetEnable(bool enable) { _isEnable = enable; }

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
