#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class UIMenuButton;
class UISpecial;

// The store-review request: five stars to tap, then confirm. Four or five stars open the
// store page; fewer (or none) show a small answer box. A recorded grade is never asked for
// again.
//
// The grade is recorded as the number of stars, 1-5, with 0 for none tapped: a one-star
// answer counts as answered. Saves that recorded the star index (0 for the first star)
// read the same for every answer but the first star, which was never counted as answered.
class UIReview : public UIBase {
 public:
  static constexpr int kStars = 5;
  // Up to this many stars the store page is not offered.
  static constexpr int kLowGrade = 3;

  engine::Ref<engine::Text> subText;
  engine::Ref<UIMenuButton> buttonClose;
  engine::Ref<UIMenuButton> buttonConfirm;
  // The game's store page (the store-page setting).
  std::string appUrl;
  std::vector<engine::Ref<UIMenuButton>> stars;
  // The low-grade answer box and its backdrop.
  engine::Ref<engine::GameObject> subPopup;
  engine::Ref<engine::GameObject> bg;
  engine::Ref<UISpecial> _uiSpecial;
  // Stars given, 0 before any is tapped.
  int _starGrade = 0;

  UIReview();

  // Star `index` (0 for the first) was tapped: it and the stars before it light up.
  void SetStarGrade(int index);
  void ReviewAction();
  void ClosePopup();

 protected:
  void Awake() override;
  void OnEnable() override;
};

UIReview* BuildUIReview(engine::Transform& parent);

}  // namespace game
