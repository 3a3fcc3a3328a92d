#pragma once

#include "engine/Ref.h"
#include "ui/common/UIScrollView.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class PackageDataManager;
class UIGemPackage;
class UIMenuButton;
class UIShoppingBag;
class UIShoppingBagInfo;
class UISpecialPackage;

// The package shop, shown by the HUD's shop button and, at its gem section, by the plus
// button beside the gems and the gem-shortage box. One vertical scroll stacks the shopping
// bags, the special packages and the gem packages under the gem count.
class UIPackageShop : public UIScrollView {
 public:
  static constexpr float kWidth = 1080;
  static constexpr float kBagHeight = 775;
  static constexpr float kSpecialHeight = 1000;
  static constexpr float kSpecialShortHeight = 660;

  engine::Ref<UIShoppingBag> uiShoppingBag;
  engine::Ref<UISpecialPackage> uiSpecialPackage;
  engine::Ref<UIGemPackage> uiGemPackage;
  engine::Ref<engine::Text> dia;
  engine::Ref<UIMenuButton> buttonClose;
  engine::Ref<engine::GameObject> infoBg;
  engine::Ref<UIShoppingBagInfo> shoppingBagInfo;
  PackageDataManager* packageMgr = nullptr;
  // The next layout scrolls to the gem section.
  bool isGemFocus = false;

  void SetData();
  void UpdateDia();
  // The layout again, and every section refilled: after each recorded grant.
  void UpdateData();
  // Shows the shop scrolled to its gem packages.
  virtual void OpenGemFocus();
  // The odds pop-up of a bag type.
  void OpenInfoPopup(int bagType);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void InitData();
};

}  // namespace game
