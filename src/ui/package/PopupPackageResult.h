#pragma once

#include <vector>

#include "data/Package_Buy_Data.h"
#include "economy/Package_Data.h"
#include "engine/Ref.h"
#include "ui/common/UIScrollView.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class PackageDataManager;
class UIMenuButton;

// The rewards just granted for a package, one reward cell a line: up to three centred, more
// in a window that scrolls sideways. Its confirm button leads to the purchase alert.
class PopupPackageResult : public UIScrollView {
 public:
  static constexpr float kCellWidth = 170;
  static constexpr float kHeight = 165;
  static constexpr float kScrollWidth = 680;

  PackageDataManager* packageMgr = nullptr;
  std::vector<Package_list> currentRewardData;
  Package_Buy_Data currentBuyData;
  // One reward cell each, in the order of the content's children.
  std::vector<engine::Ref<engine::GameObject>> ResultDPs;
  engine::Ref<engine::Text> subText;
  engine::Ref<UIMenuButton> buttonConfirm;

  void SetData(const std::vector<Package_list>& boxList, const Package_Buy_Data& buyData);
  void SetDP();
  void CheckLoginAlert();

 protected:
  void Awake() override;
  void OnEnable() override;
};

}  // namespace game
