#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/Task.h"
#include "ui/common/UIScrollView.h"
#include "ui/option/PopupOptionType.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class UIMenuButton;
class UIOption;

// One small confirmation pop-up of the options screen, of one kind: quality change, cloud
// save, cloud load, sign-in, post, the sign-in-first alert or sign-out. It drives the
// data manager's cloud save and load and the connection manager's sign-in, and hides the
// screen's backdrop when it closes.
class PopupOption : public UIScrollView {
 public:
  // The sign-in pop-up's sizes with and without the sign-in reward note.
  static constexpr float kWidth = 750;
  static constexpr float kShortHeight = 230;
  static constexpr float kTallHeight = 460;

  PopupOptionType type = PopupOptionType::Quality;
  engine::Ref<engine::Text> title;
  engine::Ref<UIMenuButton> buttonClose;
  engine::Ref<engine::Text> subText;
  engine::Ref<UIMenuButton> buttonCancel;
  engine::Ref<UIMenuButton> buttonConfirm;
  // For the sign-in pop-up the first is the note on the sign-in reward.
  std::vector<engine::Ref<engine::GameObject>> espObjects;
  engine::Ref<UIOption> uiOption;

  // The sign-in confirm: the spinner, then the connection manager's sign-in (not awaited).
  void OnButtonClicked();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void Hide();
  bool awoken_ = false;
};

}  // namespace game
