#pragma once

#include "economy/Package_Data.h"
#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class PackageDataManager;
class UIMenuButton;

// One gem package: the amount, while the double offer lasts the doubled amount with the
// purchases left at it, and the buy button with the price.
class UIGemPackageDP : public UIBase {
 public:
  PackageDataManager* packageMgr = nullptr;
  engine::Ref<engine::Image> multiTag;
  engine::Ref<engine::Text> rewardBase;
  engine::Ref<engine::Text> rewardM;
  engine::Ref<engine::Text> remainCount;
  engine::Ref<UIMenuButton> buttonBuy;
  bool isBenefit = false;

  void SetDP(const Package_Data& package);

 protected:
  void Awake() override;
};

}  // namespace game
