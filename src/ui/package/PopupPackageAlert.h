#pragma once

#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class UIMenuButton;

// After a purchase: asks the player to keep the purchase list safe by saving it, and offers
// the options screen where that is done.
class PopupPackageAlert : public UIBase {
 public:
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> subText;
  engine::Ref<engine::Text> alertText;
  engine::Ref<UIMenuButton> buttonClose;
  engine::Ref<UIMenuButton> buttonConfirm;

  void InitButton();
  void SetPopup();
  void OpenOption();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  bool initialised_ = false;
};

}  // namespace game
