#pragma once

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class UIMenuButton;
class UIShoppingBagInfoDP;
class UISpecial;

// The levelled bag's level-up pop-up, a child of the special pop-up host: the odds of the
// old level and of the new one.
class UIShopBagLevelUp : public engine::Behaviour {
 public:
  engine::Ref<UIShoppingBagInfoDP> preDP;
  engine::Ref<UIShoppingBagInfoDP> nextDP;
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
