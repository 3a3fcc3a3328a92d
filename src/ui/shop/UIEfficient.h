#pragma once

#include "ui/common/UIBase.h"

namespace game {

// The efficiency-boost shop, shown by the HUD's boost-shop button.
//
// Until the shop is built it is only the panel the HUD shows; it has no goods to redraw.
class UIEfficient : public UIBase {
 public:
  // The gauge toward the next special balloon after `count` balloon starts, 0 to 1: full
  // when the next start is the special one (every `period`-th).
  static float BalloonGauge(int count, int period);

  // Redraws the goods' prices and countdowns while the shop is shown.
  virtual void UpdateEfficientGoods() {}
};

}  // namespace game
