/*
 * Keeps the parts of one message and shows or hides the box by activating its object. A caller
 * starts with Create, chains the parts it wants and ends with Show. Parts not set after Create
 * stay at their cleared values.
 */
#include "ui/CommonPopupBase.h"

#include <utility>

namespace game {

// Resets the parts only; whether the box is shown does not change.
CommonPopupBase* CommonPopupBase::Create() {
  title.clear();
  mainText.clear();
  titleImgPath.clear();
  titleImgScale = 1.0f;
  confirmText.clear();
  confirmAction_ = nullptr;
  closeButtonShown = false;
  return this;
}

CommonPopupBase* CommonPopupBase::Title(std::string_view text) {
  title = std::string(text);
  return this;
}

CommonPopupBase* CommonPopupBase::MainText(std::string_view text) {
  mainText = std::string(text);
  return this;
}

CommonPopupBase* CommonPopupBase::TitleImg(std::string_view path, float scale) {
  titleImgPath = std::string(path);
  titleImgScale = scale;
  return this;
}

// An empty text means no button, and PressConfirm then ignores the action.
CommonPopupBase* CommonPopupBase::OneButton(std::string_view buttonText,
                                            std::function<void()> action) {
  confirmText = std::string(buttonText);
  confirmAction_ = std::move(action);
  return this;
}

CommonPopupBase* CommonPopupBase::CloseButton() {
  closeButtonShown = true;
  return this;
}

// The parts stay recorded until the next Create.
void CommonPopupBase::CloseUI() {
  GetGameObject().SetActive(false);
}

void CommonPopupBase::Show() {
  GetGameObject().SetActive(true);
}

void CommonPopupBase::PressConfirm() {
  if (confirmText.empty()) return;
  // The action may start a new message on this box, so it runs on a copy.
  auto action = confirmAction_;
  if (action) action();
  CloseUI();
}

// False as well when a parent is inactive.
bool CommonPopupBase::IsShown() const {
  return GetGameObject().ActiveInHierarchy();
}

}  // namespace game
