#pragma once

#include <vector>

#include "economy/Package_Data.h"
#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class UIMenuButton;

// A special package: the main offer or one banner of the carousel. Its button opens the
// package's info page, where it is bought.
class UISpecialPackageDP : public UIBase {
 public:
  engine::Ref<engine::Text> title;
  engine::Ref<UIMenuButton> buttonBuy;
  // Each carries a UIPackageRewardDP.
  std::vector<engine::Ref<engine::GameObject>> DPs;
  engine::Ref<engine::Image> banner;
  engine::Ref<engine::Text> discountPrice;
  engine::Ref<engine::Text> discountPer;

  void SetDP(const Package_Data& package);
  void OpenShopPackage(const Package_Data& package);
};

}  // namespace game
