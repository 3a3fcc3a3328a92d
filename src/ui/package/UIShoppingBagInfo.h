#pragma once

#include "engine/Ref.h"
#include "ui/common/UIScrollView.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class UIMenuButton;

// The odds of a bag type by costume grade; for the levelled bag one row per level with the
// player's level highlighted.
class UIShoppingBagInfo : public UIScrollView {
 public:
  engine::Ref<engine::Text> title;
  engine::Ref<UIMenuButton> buttonClose;
  engine::Ref<engine::Text> subText;
  int currentType = 1;
  engine::Ref<engine::GameObject> infoBg;

  void InitData();
  void SetTypeData(int type) { currentType = type; }
  void ClosePopup();

 protected:
  void Awake() override;
  void OnEnable() override { InitData(); }

 private:
  void InitButton();
};

}  // namespace game
