/*
 * Runs a visit as one routine with four stages: count down, wait for the working role to finish,
 * hold the extension offer if it is still open, then leave. OnEnable and Restart both begin that
 * routine from the top. The routine writes remainTime, and the roles read it through the callback
 * that Awake gives them. The saved visit record supplies the end time, the cool time and the count
 * that decides whether an offer is made.
 */
#include "stage/characters/GodOfSales.h"

#include <functional>

#include "core/StringHandler.h"
#include "data/DataManager.h"
#include "data/XmlLoader.h"
#include "economy/CostumeDataManager.h"
#include "engine/Animator.h"
#include "engine/World.h"
#include "stage/StageManager.h"
#include "stage/characters/CharacterCostume.h"
#include "stage/characters/Chef.h"
#include "stage/characters/Server.h"
#include "ui/UIMain.h"

namespace game {
namespace {

// A figure without an animation has nothing left to play before it goes.
bool AtRest(const Character& figure) {
  const engine::Animator* a = figure.animator.Get();
  if (a == nullptr || !a->HasController()) return true;
  return figure.IsReady();
}

}  // namespace

// Looks up only what is still missing, so repeated calls are cheap and a later call can find a
// manager that an earlier one did not.
void GodOfSales::CacheManagers() {
  if (dataMgr == nullptr) dataMgr = DataManager::CheckInstance();
  if (costumeMgr == nullptr) costumeMgr = CostumeDataManager::CheckInstance();
  if (!cCostume) cCostume = GetComponentInChildren<CharacterCostume>(true);
}

void GodOfSales::Awake() {
  CacheManagers();
  if (!character) {
    for (Character* role : GetComponents<Character>()) {
      if (role->Enabled()) {
        character = role;
        break;
      }
    }
  }
  // Both roles ask the visit's time before they take new work. Held weakly: a role outlives
  // this component when the component alone is removed.
  engine::Ref<GodOfSales> self(this);
  for (Staff* role : GetComponents<Staff>()) {
    role->helpRemainTime = [self] {
      const GodOfSales* visit = self.Get();
      return visit != nullptr ? visit->GetRemainTime() : -1.0;
    };
  }
}

void GodOfSales::OnEnable() {
  Restart();
}

// Null when the figure lacks the chosen role; the callers test for it, and the countdown treats it
// as a figure with no job to finish.
Staff* GodOfSales::WorkingRole() const {
  if (isChef) return GetComponent<Chef>();
  return GetComponent<Server>();
}

void GodOfSales::Restart() {
  if (Staff* role = WorkingRole()) role->state = Character_State::idle;
  // The old routine must stop first, or two countdowns would write remainTime and the gauge, and
  // each would send the figure away.
  if (timeCoroutine) StopCoroutine(timeCoroutine);
  timeCoroutine = StartCoroutine(RemainTimeTick());
}

void GodOfSales::SetData() {
  CacheManagers();
  helpData = dataMgr != nullptr ? dataMgr->GetUserHelpData() : nullptr;
  ShowGauge(true);
  ShowOffer(false);
  if (helpData) SetCostume(helpData->costumes);
}

void GodOfSales::SetCostume(const SaveList<Costume>& helpCostumes) {
  if (!helpCostumes || costumeMgr == nullptr) return;
  CharacterCostume* wardrobe = cCostume.Get();
  if (wardrobe == nullptr) return;
  for (const auto& costume : *helpCostumes) {
    // An empty entry in the saved list is passed over, and the remaining costumes are still put
    // on.
    if (!costume) continue;
    wardrobe->SetCostume(
        costumeMgr->GetCostumeDataByNum(costume->costumeNum, costume->grade, costume->subGrade));
  }
}

void GodOfSales::ShowGauge(bool shown) {
  engine::Image* fill = gauge.Get();
  engine::Transform* frame = fill != nullptr ? fill->GetTransform().Parent() : nullptr;
  if (frame != nullptr) frame->GetGameObject().SetActive(shown);
}

void GodOfSales::ShowOffer(bool shown) {
  if (engine::GameObject* mark = warning.Get()) mark->SetActive(shown);
  if (UIMenuButton* button = buttonAdd.Get()) button->GetGameObject().SetActive(shown);
}

engine::Routine GodOfSales::RemainTimeTick() {
  CacheManagers();
  // Read again here because Restart can begin a countdown without SetData having run first.
  helpData = dataMgr != nullptr ? dataMgr->GetUserHelpData() : nullptr;
  const engine::Clock& clock = GetWorld().GetClock();
  // Without a saved visit there is no time left to work.
  auto left = [this, &clock] {
    // Measured against the end time on each call instead of subtracting a second per tick, so slow
    // frames add no drift.
    return helpData ? helpData->endTime - clock.UtcNow() : engine::TimeSpan::Zero;
  };
  remainTime = left();
  if (remainTime > engine::TimeSpan::Zero) {
    ShowGauge(true);
    ShowOffer(false);
    // Drops the action left by an earlier offer, now that the visit has time again.
    if (UIMenuButton* button = buttonAdd.Get()) button->ClearAction();
  }

  int maxTime = StringHandler::GodOfSalesWorkFallback;
  if (dataMgr != nullptr && dataMgr->xmlLoader != nullptr) {
    maxTime = dataMgr->xmlLoader->EtcValue<std::int32_t>(StringHandler::GodOfSales, 1,
                                                         StringHandler::GodOfSalesWorkFallback);
  }
  // A visit length of 0 or less would leave the gauge without a scale.
  if (maxTime <= 0) maxTime = StringHandler::GodOfSalesWorkFallback;
  auto showFill = [this, maxTime] {
    if (engine::Image* fill = gauge.Get()) {
      // The fill is the share of the full visit still left: 300 seconds of a 600-second maxTime
      // give 0.5.
      fill->SetFillAmount(static_cast<float>(remainTime.TotalSeconds() / maxTime));
    }
  };
  showFill();
  // The time is checked after each one-second wait, so the end may be noticed up to about a second
  // late. An end time moved later in the same record is picked up on the next tick.
  while (remainTime > engine::TimeSpan::Zero) {
    co_await engine::WaitForSeconds(1.0);
    remainTime = left();
    showFill();
  }

  // The job in hand is finished first: a dish being carried still reaches its guest.
  std::function<bool()> free = [this] {
    // The role counts as free only when it is idle, its action queue is empty and it holds no
    // order; idle alone could fall between two queued actions.
    const Staff* role = WorkingRole();
    return role == nullptr ||
           (role->state == Character_State::idle && role->GetActionCount() == 0 && !role->order);
  };
  co_await engine::WaitUntil(free);
  if (StageManager* stage = StageManager::CheckInstance()) stage->UpdateCharacterSpeed();

  if (helpData && helpData->count == 1) {
    ShowGauge(false);
    ShowOffer(true);
    if (UIMenuButton* button = buttonAdd.Get()) {
      // A tick restarted after the time was up offers again: one binding, not two.
      button->ClearAction();
      // Captures nothing and finds the stage when pressed, so the button may outlive this figure
      // or the stage.
      button->SetAction([] {
        StageManager* stage = StageManager::CheckInstance();
        if (UIMain* hud = stage != nullptr ? stage->mainUI.Get() : nullptr) hud->OpenHelpBoss();
      });
    }
    // The offer stays until the cool time is down to 1200 seconds: with 1500 left it stands for
    // about 300 seconds, and with 1000 left the loop is skipped.
    while (helpData &&
           (helpData->coolTime - clock.UtcNow()).TotalSeconds() > kOfferEndsAtCoolSeconds) {
      co_await engine::WaitForSeconds(1.0);
    }
    // A count of 2 closes the offer, so a countdown restarted on this record goes straight to the
    // departure.
    if (helpData) helpData->count = 2;
  }

  // Resets the role once per frame until its animation is at rest, so the figure does not vanish
  // in mid-motion. A figure without a working role leaves at once.
  while (true) {
    Staff* role = WorkingRole();
    if (role == nullptr || AtRest(*role)) {
      if (StageManager* stage = StageManager::CheckInstance()) stage->SalesEndBanner();
      GetGameObject().SetActive(false);
      co_return;
    }
    role->ResetState();
    co_await engine::NextFrame{};
  }
}

}  // namespace game
