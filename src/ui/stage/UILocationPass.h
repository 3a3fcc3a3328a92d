#pragma once

#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class UIMenuButton;

// The location pass, opened by the stage map's pass button.
//
// Until the pass is built it holds its first row only, which is what the tutorial's pass step
// walks a new player through: the row, the reward pop-up a tap on it shows, the pop-up's
// button and the row's claimed mark. It gives no reward yet.
class UILocationPass : public UIBase {
 public:
  static constexpr int kTutorialStep = 17;
  static constexpr int kFirstRowSlot = 3;

  engine::Ref<engine::RectTransform> firstRow;
  engine::Ref<engine::GameObject> rewardPopup;
  engine::Ref<UIMenuButton> rewardButton;
  engine::Ref<engine::GameObject> claimed;

  void OnEnable() override;
  void SetDP();
};

UILocationPass* BuildUILocationPass(engine::Transform& screens);

}  // namespace game
