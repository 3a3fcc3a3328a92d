#pragma once

#include "ui/common/UIScrollView.h"

namespace game {

// The operation-upgrade list. Its buy buttons rebuild it after a purchase.
//
// Until the list is built it is only the place the buttons find among their parents.
class UIUpgrade : public UIScrollView {
 public:
  virtual void ResetDP() {}
  // Redraws the rows' prices and looks after a change of money.
  virtual void UpdateOperationDP() {}
};

}  // namespace game
