#pragma once

#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class UIMenuButton;

// A day's cell of the attendance window. The game has no attendance reward: the cell does
// nothing.
class UIAttendRewardDP : public UIBase {
 public:
  engine::Ref<engine::Text> titleDate;
  // The day's reward cell of the package screens.
  engine::Ref<engine::GameObject> rewardDP;
  engine::Ref<engine::GameObject> iconStamp;
  engine::Ref<engine::GameObject> iconWait;
  engine::Ref<engine::GameObject> timePanel;
  engine::Ref<UIMenuButton> buttonGet;
};

}  // namespace game
