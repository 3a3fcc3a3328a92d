/*
 * Shows the day's special-shop slots and keeps them current while the screen is open. Enabling it
 * has the manager provide today's slots, draws them into the cells and starts a one-second
 * countdown that renews them in place when the day ends. A cell that starts a purchase calls
 * BuyDoneReady, which waits for the manager's done flag and then redraws. Disabling stops both
 * routines.
 */
#include "ui/shop/UISpecialShop.h"

#include <memory>
#include <string>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/UserSpecialShop.h"
#include "economy/SpecialShopManager.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "ui/common/UIMenuButton.h"
#include "ui/shop/UISpecialShopDP.h"

namespace game {

void UISpecialShop::Awake() {
  UIBase::Awake();
  spShopMgr = SpecialShopManager::getInstance();
}

void UISpecialShop::Start() {
  UIBase::Start();
  if (UIMenuButton* close = buttonClose.Get()) close->SetCloseUI(&GetGameObject());
}

void UISpecialShop::OnEnable() {
  UIBase::OnEnable();
  ShowSteps();
}

// The handles are emptied along with the routines, so the next ShowSteps or BuyDoneReady does not
// stop a stale one.
void UISpecialShop::OnDisable() {
  StopAllCoroutines();
  resetTick = {};
  waiting_ = {};
  UIBase::OnDisable();
}

void UISpecialShop::ShowSteps() {
  CheckShopData();
  SetDP();
  StopCoroutine(resetTick);
  resetTick = StartCoroutine(ResetTimeTick());
}

void UISpecialShop::CheckShopData() {
  if (spShopMgr == nullptr) spShopMgr = SpecialShopManager::getInstance();
  spShopMgr->GetTodayShop();
}

void UISpecialShop::SetDP() {
  DataManager* data = dataMgr.Get();
  std::shared_ptr<UserSpecialShop> today =
      data != nullptr ? data->GetDailyData<UserSpecialShop>() : nullptr;
  // Missing data or a missing list counts as zero slots, which hides the cells instead of failing.
  const std::size_t slots =
      today && today->listSpecialShop ? today->listSpecialShop->size() : std::size_t{0};
  // Runs over the cells, not the slots: with three slots and four cells, cell 3 gets a null slot
  // and is hidden.
  for (std::size_t k = 0; k < costumeDPs.size(); ++k) {
    UISpecialShopDP* cell = costumeDPs[k].Get();
    if (cell == nullptr) continue;
    const std::shared_ptr<SpecialShop> slot = k < slots ? (*today->listSpecialShop)[k] : nullptr;
    // A slot whose row could not be made, or whose costume or package is gone, sells
    // nothing and shows no cell.
    const bool onSale = slot && spShopMgr != nullptr && spShopMgr->IsOnSale(*slot);
    cell->GetGameObject().SetActive(onSale);
    if (onSale) cell->SetDP(*slot);
  }
  UpdateGems();
}

void UISpecialShop::UpdateGems() {
  DataManager* data = dataMgr.Get();
  if (engine::Text* t = dia.Get(); t != nullptr && data != nullptr) {
    t->SetText(std::to_string(data->GetCurrentGem()));
  }
}

// A wait still running is replaced, so one purchase leads to one redraw.
void UISpecialShop::BuyDoneReady() {
  StopCoroutine(waiting_);
  waiting_ = StartCoroutine(WaitingBuyDone());
}

engine::Routine UISpecialShop::WaitingBuyDone() {
  // An ad that never pays keeps this waiting until the shop is put away.
  while (spShopMgr == nullptr || !spShopMgr->_isBuyDone) co_await engine::NextFrame{};
  SetDP();
}

engine::Routine UISpecialShop::ResetTimeTick() {
  bool renewed = false;
  while (true) {
    DataManager* data = dataMgr.Get();
    std::shared_ptr<UserSpecialShop> today =
        data != nullptr ? data->GetDailyData<UserSpecialShop>() : nullptr;
    if (!today) co_return;
    // With dataTime at 00:00 and the clock at 21:30, two and a half hours are left.
    const engine::TimeSpan left =
        today->dataTime + engine::TimeSpan::FromDays(1) - GetWorld().GetClock().UtcNow();
    // After a renewal `renewed` forces one pass through the wait even if no time is left.
    // Otherwise a date that did not move on would renew again and again without yielding a frame.
    if (left > engine::TimeSpan::Zero || renewed) {
      if (engine::Text* t = rechargeTime.Get()) {
        t->SetText(LanguageData::LoadStr("product_renewal_time") + " " +
                   Extensions::ToTimeString(left, ' '));
      }
      renewed = false;
      co_await engine::WaitForSeconds{1};
      continue;
    }
    // Midnight passed while shown: the new day's slots, drawn in place.
    CheckShopData();
    SetDP();
    renewed = true;
  }
}

}  // namespace game
