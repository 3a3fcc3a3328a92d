#pragma once

#include "engine/Ref.h"
#include "ui/common/UIBase.h"
#include "ui/special/UISpecial.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class UIMenuButton;

// A notice of the host, filled once when created by its kind: the end-of-location notice
// (LastStage) or the update notice (NewClient). Nothing in the game opens the update notice.
class UISpecialBase : public UIBase {
 public:
  SpUIType type = SpUIType::None;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Image> mainImg;
  engine::Ref<engine::Image> subImg;
  engine::Ref<engine::Text> subText;
  engine::Ref<engine::Text> subText2;
  engine::Ref<UIMenuButton> buttonClose;
  engine::Ref<UIMenuButton> buttonCancel;
  engine::Ref<UIMenuButton> buttonConfirm;
  engine::Ref<UISpecial> uiSpecial;

  void InitData();
  // Clears the awake flag of its three buttons, so that their creation step does not fetch
  // the managers.
  void SetAllButtonFalse();
  // The update notice's store link; it goes nowhere.
  void GoToStore() {}

 protected:
  void Awake() override;
};

// A notice of that kind under the host's root, hidden.
UISpecialBase* BuildUISpecialBase(engine::Transform& parent, SpUIType type);

}  // namespace game
