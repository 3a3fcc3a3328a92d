#pragma once

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class UIMenuButton;
class UISpecial;

// The levelled bag's level-up pop-up, a child of the special pop-up host: the old level and
// the new one side by side. Until the bag screens bring their odds rows it shows the two
// levels only.
class UIShopBagLevelUp : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> preText;
  engine::Ref<engine::Text> nextText;
  engine::Ref<UIMenuButton> buttonConfirm;

  void SetData(int preLevel, int nextLevel);
  int PreLevel() const { return preLevel_; }
  int NextLevel() const { return nextLevel_; }

 protected:
  void Awake() override;

 private:
  int preLevel_ = 0;
  int nextLevel_ = 0;
};

// The pop-up under the host's root, hidden.
UIShopBagLevelUp* BuildUIShopBagLevelUp(engine::Transform& parent);

}  // namespace game
