#pragma once

#include <optional>
#include <vector>

#include "economy/Package_Data.h"
#include "economy/Toy.h"
#include "engine/Ref.h"
#include "ui/common/UIScrollView.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class AddDataManager;
class UIInnerPassDP;
class UIMenuButton;

// The track of one location's pass: a row a stage with its free and premium gems, the claim
// buttons, and the purchase of the premium track. A claim takes every claimable reward of
// its track at once and shows what it paid.
class UIInnerPass : public UIScrollView {
 public:
  // The pass package of a location: its table row has this type and the location as its
  // sub-type.
  static constexpr int kPassPackageType = 4;

  // One background child a location, child i for location i + 1.
  engine::Ref<engine::GameObject> locationBg;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> titleFree;
  engine::Ref<engine::Text> titlePremium;
  // The premium purchase: its first label the caption, its second the price.
  engine::Ref<UIMenuButton> buttonBuy;
  engine::Ref<UIMenuButton> buttonClose;
  engine::Ref<engine::GameObject> rewardPopup;
  engine::Ref<engine::GameObject> rewardBg;
  engine::Ref<engine::Text> rewardPopupTitle;
  engine::Ref<engine::Text> rewardPopupSubText;
  engine::Ref<engine::Text> rewardPopupPrice;
  std::vector<engine::Ref<UIInnerPassDP>> listInnerPassDP;
  int focusLocation = 0;
  engine::Ref<AddDataManager> addDataMgr;

  // The pass package of a location, none when the table has no such row.
  static std::optional<Package_Data> PassPackage(int locationNum);

  void InitData(int locationNum);
  void SetData();
  void LoadStringData();
  void SetDP();
  void RewardPopup(int price);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  // What the premium button sells; none while nothing is for sale.
  std::optional<Package_Data> passPackage_;
};

}  // namespace game
