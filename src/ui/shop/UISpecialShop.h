#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/common/UIBase.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class SpecialShopManager;
class UIMenuButton;
class UISpecialShopDP;

// The daily special shop, shown by the HUD's special-shop button: one cell per slot of the
// day, and the countdown to the renewal at the next UTC midnight. The slots and their
// purchase belong to the special-shop manager; the shop shows them, forwards a tap and
// redraws once the purchase is done.
class UISpecialShop : public UIBase {
 public:
  engine::Ref<engine::Text> dia;
  engine::Ref<engine::Text> rechargeTime;
  engine::Ref<UIMenuButton> buttonClose;
  // The slot cells, in slot order.
  std::vector<engine::Ref<UISpecialShopDP>> costumeDPs;
  SpecialShopManager* spShopMgr = nullptr;
  engine::RoutineHandle resetTick;

  // Makes sure today's slots exist (made anew on a new day or when the saved ones are
  // broken).
  void CheckShopData();
  // Slot k of the day fills cell k; cells without a slot are hidden.
  void SetDP();
  // Redraws the cells once the purchase just started has been granted.
  void BuyDoneReady();
  engine::Routine WaitingBuyDone();
  engine::Routine ResetTimeTick();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowSteps();
  void UpdateGems();
  engine::RoutineHandle waiting_;
};

}  // namespace game
