#pragma once

#include "data/SpecialShop.h"
#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UIMenuButton;
class UIPackageRewardDP;

// One slot of the daily special shop: what it gives, its price (and its price before the
// discount, with the sale tag) and its buy button, gray once bought.
class UISpecialShopDP : public UIBase {
 public:
  // The badge: a costume that could be synthesised now, or a free gem slot not yet taken.
  engine::Ref<engine::Image> synthesize;
  // The sale tag's label; its parent is the tag.
  engine::Ref<engine::Text> saleTag;
  engine::Ref<UIPackageRewardDP> rewardDP;
  // The price before the discount.
  engine::Ref<engine::Text> salePrice;
  engine::Ref<UIMenuButton> buttonBuy;
  // The slot's name under its reward.
  engine::Ref<engine::Text> title;

  void SetDP(const SpecialShop& slot);

 private:
  void Buy(int idx);
};

}  // namespace game
