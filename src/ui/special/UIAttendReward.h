#pragma once

#include <vector>

#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class UIAttendRewardDP;
class UIMenuButton;

// The attendance window. The game has no attendance reward: the window only closes with its
// close button; showing it, its texts, cells and container do nothing.
class UIAttendReward : public UIBase {
 public:
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> subText;
  engine::Ref<UIMenuButton> buttonClose;
  std::vector<engine::Ref<UIAttendRewardDP>> rewardDps;
  engine::Ref<engine::Text> dia;
  int _currentDia = 0;

 protected:
  void Awake() override { UIBase::Awake(); }
  void Start() override;
};

}  // namespace game
