#include "ui/special/UIAttendReward.h"

#include "engine/GameObject.h"
#include "ui/common/UIMenuButton.h"
#include "ui/special/UIAttendRewardDP.h"

namespace game {

void UIAttendReward::Start() {
  if (UIMenuButton* close = buttonClose.Get()) close->SetCloseUI(&GetGameObject());
}

}  // namespace game
