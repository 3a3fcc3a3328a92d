#pragma once

#include <string>
#include <utility>

#include "engine/Ref.h"
#include "ui/common/UIBase.h"
#include "ui/common/UIBuild.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// One row of bag odds: a grade icon with its percentage per grade the bag can give, and the
// level for the levelled bag; the player's level highlighted.
class UIShoppingBagInfoDP : public UIBase {
 public:
  // Icons stand this far apart; the row of shown icons ends at the same place whatever their
  // number, so a row without a level is moved to centre them.
  static constexpr float kIconStep = 142;

  engine::Ref<engine::Image> bg;
  engine::Ref<engine::Image> focusBg;
  engine::Ref<engine::Text> level;
  // Its direct children are the grade icons.
  engine::Ref<engine::GameObject> icons;

  void SetDP(const std::string& prob, int lv, bool isFocus);
  // (grade, sub-grade) of a position of the odds text.
  static std::pair<int, int> GetValueData(int fCount);
};

// An odds row with its level label and six grade icons, for the odds pop-up and the bag
// level-up.
UIShoppingBagInfoDP* BuildUIShoppingBagInfoDP(engine::Transform& parent, std::string name,
                                              const ui::Place& place);

}  // namespace game
