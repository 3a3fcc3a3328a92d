#pragma once

#include "core/CustomNumeric.h"
#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class AddDataManager;
class UIMenuButton;
class UISpecial;

// The offline-earnings pop-up of a returning player: what the restaurant earned while away,
// paid once (closing it) or twice (after a rewarded ad, or at once with the ad skip). There
// is no way to dismiss it without taking the money.
class UI_offline : public UIBase {
 public:
  static constexpr int kSingleIcons = 4;
  static constexpr int kDoubleIcons = 8;

  engine::Ref<AddDataManager> addDataMgr;
  engine::Ref<engine::Text> title;
  engine::Ref<UIMenuButton> buttonClose;
  engine::Ref<engine::Text> subText;
  engine::Ref<engine::Text> price;
  // The offline-price toy's badge, with its text in its subtree.
  engine::Ref<engine::Image> priceToy;
  // The counted time's fill gauge, with its text in its subtree.
  engine::Ref<engine::Image> time;
  engine::Ref<engine::Image> timeToy;
  engine::Ref<UIMenuButton> buttonConfirm;
  engine::Ref<engine::Text> endText;
  int _maxTime = 0;
  int _minTime = 0;
  CustomNumeric priceNumeric;
  engine::Ref<UISpecial> uiSpecial;

  // The earnings, the seconds counted (within 0..maxTime) and the cap; the caller opens the
  // pop-up right after.
  void SetData(const CustomNumeric& priceN, int minTime, int maxTime);
  // The close button (false) or "receive double" (true).
  void ReciveDollar(bool isM);
  // Pays the earnings (twice for isM), flies the money icons and closes; only the first
  // call after SetData pays.
  void SetReward(bool isM);
  // Whether the earnings given with the last SetData are still to be paid.
  bool Unpaid() const { return unpaid_; }

 protected:
  void Awake() override;
  void Start() override {}
  void Update() override {}

 private:
  bool unpaid_ = false;
};

// The pop-up's node tree under the host's root, hidden.
UI_offline* BuildUIOffline(engine::Transform& parent);

}  // namespace game
