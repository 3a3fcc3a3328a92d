#pragma once

#include <memory>

#include "data/Upgrade_Data.h"
#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class UIMenuButton;

// One row of the upgrade list: an operation upgrade's name and its buy button. The HUD's
// quick upgrade panel is one such row.
//
// Until the list is built the row shows the upgrade's name and cut price, and its button buys
// the upgrade for money.
class UIUpgradeDP : public UIBase {
 public:
  engine::Ref<engine::Text> upgradeName;
  engine::Ref<UIMenuButton> button;
  std::shared_ptr<Upgrade_Data> upData;

  // Shows the upgrade on the row and binds the buy button (after the actions it already has).
  void SetDirectDP(std::shared_ptr<Upgrade_Data> upgrade);
};

}  // namespace game
