#pragma once

#include "ui/common/UIBase.h"

namespace game {

// The efficiency-boost shop, shown by the HUD's boost-shop button.
//
// Until the shop is built it is only the panel the HUD shows; it has no goods to redraw.
class UIEfficient : public UIBase {
 public:
  // Redraws the goods' prices and countdowns while the shop is shown.
  virtual void UpdateEfficientGoods() {}
};

}  // namespace game
