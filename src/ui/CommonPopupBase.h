#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/Singleton.h"

namespace game {

// The scene's one message box, built step by step and then shown; shown means its object
// is active. It lives with its scene.
//
// Until the screen framework lands it keeps what a message would show instead of
// widgets: the builder steps record the parts, Show activates the object.
class CommonPopupBase : public Singleton<CommonPopupBase> {
 public:
  // Starts a new message: every part hidden, every button action cleared.
  CommonPopupBase* Create();
  CommonPopupBase* Title(std::string_view text);
  CommonPopupBase* MainText(std::string_view text);
  CommonPopupBase* TitleImg(std::string_view path, float scale);
  // The confirm button: a press runs the action and then hides the box.
  CommonPopupBase* OneButton(std::string_view buttonText, std::function<void()> action);
  // The close button, which hides the box.
  CommonPopupBase* CloseButton();
  void CloseUI();
  void Show();

  // The one-button box's press.
  void PressConfirm();

  bool IsShown() const;

  std::string title;  // empty: hidden
  std::string mainText;
  std::string titleImgPath;
  float titleImgScale = 1.0f;
  std::string confirmText;  // empty: no confirm button
  bool closeButtonShown = false;

 protected:
  // Scene-local: the base step is left out on purpose.
  void Awake() override {}

 private:
  std::function<void()> confirmAction_;
};

}  // namespace game
