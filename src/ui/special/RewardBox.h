#pragma once

#include <string_view>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/common/UIBase.h"

namespace engine {
class Canvas;
class Image;
class Transform;
}  // namespace engine

namespace game {

class UISpecial;

// The reward box of the special pop-up host: the picture and count of a reward just paid,
// dropped in by its animation; it closes itself and the host once that has played.
class RewardBox : public UIBase {
 public:
  engine::Ref<engine::Canvas> rewardIcon;
  engine::Ref<engine::Canvas> hand;
  engine::Ref<engine::Image> rewardBg;
  engine::Ref<UISpecial> uiSpecial;

  // The picture at its pixel size times `scale`; the count shows as "x3", hidden for 0.
  void SetRewardImage(std::string_view path, int count, float scale);
  void SetOrder();
  void ResetOrder();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine DropBox();
  engine::RoutineHandle drop_;
};

// The box under the host's root, hidden.
RewardBox* BuildRewardBox(engine::Transform& parent);

}  // namespace game
