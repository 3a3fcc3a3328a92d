#pragma once

#include <memory>

#include "data/ShoppingBag.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/common/UIBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UIMenuButton;
class UIPackageShop;
class UIShoppingBag;

// One bag type of the shop: its name, level or bonus count, and the button that opens owned
// bags, collects the day's free or ad bag, or buys one with gems.
class UIShoppingBagDP : public UIBase {
 public:
  static constexpr int kDefaultAdCount = 3;
  static constexpr int kDefaultCoolSeconds = 600;
  static constexpr float kBagIconScale = 0.6f;

  engine::Ref<engine::Text> shopBagName;
  engine::Ref<UIMenuButton> buttonInfo;
  engine::Ref<engine::Text> subText;
  engine::Ref<engine::Image> gauge;
  engine::Ref<UIMenuButton> buttonBuy;
  engine::Ref<engine::Text> adCoolTime;
  engine::Ref<UIPackageShop> packageShop;

  // A saved stack of the type.
  void SetDP(std::shared_ptr<ShoppingBag> bag);
  // A type the player has no stack of yet.
  void SetDP(int bagType);
  void StartBagGacha(std::shared_ptr<ShoppingBag> bag, bool isFree);
  void ShoppingBagGacha(std::shared_ptr<ShoppingBag> bag, bool isAd);
  // Buys one bag with gems and opens it; the gem-shortage box when the gems do not reach.
  void ShoppingBagGacha(int price, int bagType);
  engine::Routine AdCoolTimeTick();

  // The etc row's ad bags a day and cool-down in seconds.
  static int DailyAdCount();
  static int AdCoolSeconds();

 protected:
  void Awake() override;

 private:
  UIShoppingBag* Section() const;
  void ResetSection(int bagType) const;
  void BindInfo(int bagType);
  engine::RoutineHandle coolTimeRoutine_;
};

}  // namespace game
