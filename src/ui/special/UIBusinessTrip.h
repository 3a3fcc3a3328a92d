#pragma once

#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class UIMenuButton;
class UISpecial;

// The daily business-trip bonus, offered to a returning player before the offline earnings:
// its confirm button takes the day's gems and goes on to the offline check.
class UIBusinessTrip : public UIBase {
 public:
  static constexpr int kIcons = 5;
  static constexpr int kIconValue = 10;

  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> subText;
  engine::Ref<engine::Text> price;
  engine::Ref<UIMenuButton> buttonConfirm;
  engine::Ref<engine::Text> endText;
  engine::Ref<UISpecial> _uiSpecial;

  void ReceiveReward();

 protected:
  void Awake() override;
  void OnEnable() override;
};

UIBusinessTrip* BuildUIBusinessTrip(engine::Transform& parent);

}  // namespace game
