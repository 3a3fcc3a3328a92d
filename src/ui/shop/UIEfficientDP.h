#pragma once

#include "economy/Toy.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "ui/common/UIBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UIMenuButton;

// One item of the boost shop: its name, what it does, its picture and the button that
// starts it for a free use or its gem price.
class UIEfficientDP : public UIBase {
 public:
  static constexpr engine::Vector2 kIncomeFreeSize{82, 93};
  static constexpr engine::Vector2 kFreeSize{80, 60};

  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Text> cost;
  engine::Ref<UIMenuButton> button;
  engine::Ref<engine::Image> icon;

  void SetDP(const Efficient_Data& row);
  void Efficient(int idx);
};

}  // namespace game
