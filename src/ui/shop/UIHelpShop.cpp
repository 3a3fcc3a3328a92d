/*
 * Shows the help character with its costumes, abilities and profit bonus, and leads it through
 * invitation, visit, offer and cool-down. InitData is the hub: it reads the record afresh, resets
 * the panels, picks the state from endTime, coolTime and count, and starts at most one timer for
 * it. RemainTimeTick, HideTimeTick and CoolTimeTick each wait for their state to end and then lead
 * back into InitData. They share timeCoroutine, which must be stopped and emptied before another
 * timer starts.
 */
#include "ui/shop/UIHelpShop.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "economy/AdManager.h"
#include "economy/AddDataManager.h"
#include "economy/CostumeDataManager.h"
#include "engine/Analytics.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "stage/StageManager.h"
#include "stage/StageTemplates.h"
#include "stage/characters/CharacterCostume.h"
#include "tutorial/TutorialManager.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/UIAbilityDP.h"
#include "ui/costume/UICostumeList.h"
#include "ui/costume/UICostumeListDP.h"

namespace game {
namespace {

constexpr int kCostumeReward = 4;
// Every ability of the help character's costumes shows unlocked.
constexpr int kTopGrade = 6;

// Null is accepted here, in the overload and in the helpers below, so a part that is not wired up
// is skipped instead of needing a test at each call.
void SetShown(const engine::Component* part, bool shown) {
  if (part != nullptr) part->GetGameObject().SetActive(shown);
}

void SetShown(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

// Gives null for a missing part as well as for one without a parent; SetShown ignores both.
engine::GameObject* ParentOf(const engine::Component* part) {
  engine::Transform* parent = part != nullptr ? part->GetTransform().Parent() : nullptr;
  return parent != nullptr ? &parent->GetGameObject() : nullptr;
}

void SetSize(engine::Image* panel, engine::Vector2 size) {
  if (panel == nullptr) return;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&panel->GetTransform())) {
    rect->SetSizeDelta(size);
  }
}

// The texts under a panel in order, hidden ones included.
std::vector<engine::Text*> TextsOf(const engine::Image* panel) {
  if (panel == nullptr) return {};
  return panel->GetGameObject().GetComponentsInChildren<engine::Text>(true);
}

void SetText(engine::Text* text, const std::string& value) {
  if (text != nullptr) text->SetText(value);
}

}  // namespace

UIHelpShop::UIHelpShop() {
  scrollDirection = ScrollDirection::TopToBottom;
  direction = MoveDirection::Bottom;
}

void UIHelpShop::Awake() {
  addDataMgr = AddDataManager::getInstance();
  tutorialMgr = TutorialManager::CheckInstance();
  costumeMgr = CostumeDataManager::getInstance();
  listAbilityDP.clear();
  UIScrollView::Awake();
  ButtonSetting();
}

void UIHelpShop::ButtonSetting() {
  if (UIMenuButton* close = buttonClose.Get()) {
    close->ClearAction();
    close->SetCloseUI(&GetGameObject());
  }
}

void UIHelpShop::OnEnable() {
  Refresh();
}

// Also called by the visit and cool-down timers when they run out, so the event is logged then as
// well. InitData alone redraws without logging.
void UIHelpShop::Refresh() {
  LoadStringData();
  InitData();
  engine::Services::GetAnalytics().LogEvent("open_UI", "help");
}

void UIHelpShop::LoadStringData() {
  SetText(title.Get(), LanguageData::LoadStr("god_of_sales"));
  if (UIMenuButton* b = buttonRent.Get()) b->SetText(LanguageData::LoadStr("invite"));
  if (UIMenuButton* b = buttonCancel.Get()) b->SetText(LanguageData::LoadStr("give_up"));
  if (UIMenuButton* b = buttonAdd.Get()) b->SetText(LanguageData::LoadStr("request"));
}

engine::DateTime UIHelpShop::Now() const {
  return GetWorld().GetClock().UtcNow();
}

void UIHelpShop::RestartTimer(engine::Routine routine) {
  StopCoroutine(timeCoroutine);
  timeCoroutine = {};
  // Starting a routine can run its first step at once, and that step may end in InitData and a
  // nested RestartTimer. If RemainTimeTick finds its time already over, for instance, the nested
  // call may store a CoolTimeTick handle. The new handle is therefore held apart until it is clear
  // that timeCoroutine is still empty.
  engine::RoutineHandle started = StartCoroutine(std::move(routine));
  // A routine whose first step already rebuilt the screen started the timer that now counts.
  if (!timeCoroutine) timeCoroutine = std::move(started);
}

// Safe to repeat in any state: it puts the panels back to a common start, then each branch turns
// on what it needs. A part changed in one branch needs a matching reset here, or it stays on in
// the next state.
void UIHelpShop::InitData() {
  ManagerCheck();
  // Awake may have run before the managers were there, so missing ones are asked for again.
  if (addDataMgr == nullptr) addDataMgr = AddDataManager::CheckInstance();
  if (costumeMgr == nullptr) costumeMgr = CostumeDataManager::CheckInstance();
  helpCharacter = addDataMgr != nullptr ? addDataMgr->GetHelpCharacterData() : nullptr;
  // Each state runs its own timer or none; a timer that rebuilds the screen ends right after.
  StopCoroutine(timeCoroutine);
  // RestartTimer takes a handle that is not empty as a newer timer, so a stopped one must not be
  // left here.
  timeCoroutine = {};

  SetSize(mainPanel.Get(), kPanelSize);
  SetShown(timePanel.Get(), false);
  SetShown(buttonRent.Get(), false);
  SetShown(buttonCancel.Get(), false);
  SetShown(buttonAdd.Get(), false);
  engine::GameObject* namePlate = ParentOf(characterName.Get());
  // The cells' container has no Ref of its own; it is reached through the first cell.
  engine::GameObject* cells = costumeDPs.empty() || !costumeDPs.front()
                                  ? nullptr
                                  : ParentOf(&costumeDPs.front()->GetTransform());

  // Summed by SetCostumes through a reference, so the rate text has to be written after that call.
  int bonus = 0;
  if (!helpCharacter || !helpCharacter->costumes) {
    // Nobody to show: the placeholder alone, and a way out of the screen whatever it showed.
    SetShown(emptyCharacter.Get(), true);
    SetShown(namePlate, false);
    SetShown(character.Get(), false);
    SetShown(coolTimePanel.Get(), false);
    SetShown(expPanel2.Get(), false);
    SetShown(cells, true);
    SetShown(buttonClose.Get(), true);
    // Without a record this undresses the figure and hides each cell, and the bonus stays 0.
    SetCostumes(bonus);
    SetAbilities();
    SetText(rate.Get(), Extensions::RateString(bonus));
    return;
  }

  const Help_Data* base = addDataMgr != nullptr
                              ? addDataMgr->GetHelpCharacterBaseData(helpCharacter->charIdx)
                              : nullptr;
  // A character without a base row gets an empty name, not the name of the one shown before.
  SetText(characterName.Get(), base != nullptr ? LanguageData::LoadStr(base->boss_name) : "");
  SetShown(emptyCharacter.Get(), false);
  SetShown(namePlate, true);
  SetShown(coolTimePanel.Get(), false);
  SetShown(character.Get(), true);
  SetShown(cells, true);
  SetShown(expPanel2.Get(), false);
  SetShown(buttonRent.Get(), true);

  // Read once, so that both spans are measured from the same moment.
  const engine::DateTime now = Now();
  const double remaining = (helpCharacter->endTime - now).TotalSeconds();
  const double cool = (helpCharacter->coolTime - now).TotalSeconds();
  StageManager* stage = stageMgr.Get();
  const bool present = stage != nullptr && stage->IsSalesInStage();
  // An offer already past its end closes at once rather than showing for a second.
  if (!(remaining > 0) && helpCharacter->count == 1 && !(cool > kOfferEndCoolSeconds)) {
    // Changed ahead of the branches, so this same pass already goes past the offer and does not
    // start its timer.
    helpCharacter->count = kOfferAnswered;
  }

  // Time left on the visit decides first, whatever the count. After that a count of 0 or less
  // means not yet invited, 1 means the offer is open, and a higher one means it was answered; then
  // it depends on whether the character is still in the stage.
  if (remaining > 0) {
    SetShown(timePanel.Get(), true);
    SetShown(buttonRent.Get(), false);
    // Shown in every state but the offer: an offer answered for free leaves no other way out.
    SetShown(buttonClose.Get(), true);
    RestartTimer(RemainTimeTick());
  } else {
    SetShown(buttonClose.Get(), true);
    if (helpCharacter->count <= 0) {
      // No new invitation while the character is still in the stage.
      SetShown(buttonRent.Get(), !present);
    } else if (helpCharacter->count == 1) {
      SetSize(mainPanel.Get(), kOfferSize);
      SetShown(expPanel2.Get(), true);
      std::vector<engine::Text*> texts = TextsOf(expPanel2.Get());
      if (texts.size() > 0) SetText(texts[0], LanguageData::LoadStr("god_of_sales_ment_1"));
      if (texts.size() > 1) SetText(texts[1], LanguageData::LoadStr("god_of_sales_ment_2"));
      SetShown(buttonRent.Get(), false);
      SetShown(buttonCancel.Get(), true);
      SetShown(buttonAdd.Get(), true);
      engine::Ref<UIHelpShop> self(this);
      if (UIMenuButton* giveUp = buttonCancel.Get()) {
        giveUp->ClearAction();
        giveUp->SetCloseUI(&GetGameObject());
        // Giving up reports false to the manager, while a request granted through HelpStart
        // reports true.
        giveUp->SetAction([self] {
          UIHelpShop* screen = self.Get();
          if (screen != nullptr && screen->addDataMgr != nullptr) {
            screen->addDataMgr->HelpAddStart(false);
          }
        });
      }
      if (UIMenuButton* request = buttonAdd.Get()) {
        request->ClearAction();
        request->SetAction([self] {
          UIHelpShop* screen = self.Get();
          if (screen == nullptr) return;
          // The screen is hidden first; HelpStart then either grants the request at once or shows
          // the ad.
          screen->GetGameObject().SetActive(false);
          screen->HelpStart();
        });
      }
      // While the offer is open the player leaves by giving up or requesting; otherwise
      // HideTimeTick ends the offer and brings the close button back.
      SetShown(buttonClose.Get(), false);
      RestartTimer(HideTimeTick());
    } else if (present) {
      // The offer is answered but the character has not left yet: of the buttons only the close
      // button remains, and no timer runs.
      SetShown(buttonRent.Get(), false);
    } else {
      // The cool-down replaces the figure, name and costume cells with the placeholder and the
      // waiting panel.
      SetSize(mainPanel.Get(), kCoolSize);
      SetShown(timePanel.Get(), false);
      SetShown(namePlate, false);
      SetShown(coolTimePanel.Get(), true);
      SetShown(emptyCharacter.Get(), true);
      SetShown(character.Get(), false);
      SetShown(cells, false);
      SetShown(buttonRent.Get(), false);
      SetShown(buttonCancel.Get(), false);
      SetShown(buttonAdd.Get(), false);
      RestartTimer(CoolTimeTick());
    }
  }

  SetCostumes(bonus);
  SetAbilities();
  // Set in each state that has a character, though the button is shown only when an invitation is
  // possible. It calls the manager's HelpStart, not the screen's own method of that name, which
  // handles the offer.
  if (UIMenuButton* invite = buttonRent.Get()) {
    invite->ClearAction();
    engine::Ref<UIHelpShop> self(this);
    invite->SetAction([self] {
      UIHelpShop* screen = self.Get();
      if (screen == nullptr) return;
      if (screen->addDataMgr != nullptr) screen->addDataMgr->HelpStart();
      screen->GetGameObject().SetActive(false);
    });
  }
  SetText(rate.Get(), Extensions::RateString(bonus));
}

// Dresses the figure, fills the cells and adds each costume's profit to bonus in one pass, so the
// three cover the same costumes.
void UIHelpShop::SetCostumes(int& bonus) {
  CharacterCostume* dressed = character.Get();
  // A new character keeps nothing of the one shown before.
  if (dressed != nullptr) {
    for (int slot = 1; slot <= 3; ++slot) dressed->UnEquipUI(slot);
  }
  std::size_t shown = 0;
  const SaveList<Costume> costumes = helpCharacter ? helpCharacter->costumes : nullptr;
  if (costumes && costumeMgr != nullptr) {
    for (const std::shared_ptr<Costume>& c : *costumes) {
      // Once the cells are used up, further costumes are passed over entirely: not worn, not shown
      // and not counted in the bonus.
      if (!c || shown >= costumeDPs.size()) continue;
      const Costume_Data* d = costumeMgr->GetCostumeDataByNum(c->costumeNum, c->grade, c->subGrade);
      if (d == nullptr) {
        engine::Log::Warning("Help shop: costume {} grade {}.{} has no costume row", c->costumeNum,
                             c->grade, c->subGrade);
        // Skipped before shown is raised, so the next costume takes this cell and no gap appears.
        continue;
      }
      if (dressed != nullptr) dressed->SetUICostume(d);
      if (UICostumeListDP* cell = costumeDPs[shown].Get()) {
        cell->GetGameObject().SetActive(true);
        cell->SetDP(c, false, CostumeListUI_Type::none);
        if (auto* button = cell->GetComponent<UIMenuButton>()) {
          button->ClearAction();
          // Plain copies for the action, which runs long after this loop has ended.
          const int idx = d->idx;
          const int level = c->level;
          engine::Ref<UIHelpShop> self(this);
          button->SetAction([self, idx, level] {
            UIHelpShop* screen = self.Get();
            StageManager* stage = screen != nullptr ? screen->stageMgr.Get() : nullptr;
            if (stage != nullptr) stage->OpenRewardInfo(kCostumeReward, idx, level);
          });
        }
      }
      ++shown;
      if (const Costume_Grade* row = costumeMgr->GetCostumeGrade(d->grade, c->subGrade)) {
        // Level 1 earns the base profit alone and each further level adds plus_profit. With a base
        // of 10, a step of 2 and level 3 this adds 10 + 2 * 2 = 14.
        bonus += row->def_profit + row->plus_profit * (c->level - 1);
      }
    }
  }
  // Hides cells still filled from a character with more costumes.
  for (std::size_t i = shown; i < costumeDPs.size(); ++i) SetShown(costumeDPs[i].Get(), false);
}

void UIHelpShop::SetAbilities() {
  CostumeDataManager::Abilities abilities;
  if (helpCharacter && helpCharacter->costumes && costumeMgr != nullptr) {
    abilities = costumeMgr->GetListAbilityData(helpCharacter->costumes);
  }
  // The highest grade comes first, and the stable sort keeps the manager's order within a grade:
  // grades 2, 5, 2 become 5, 2, 2 with the earlier 2 still ahead.
  std::stable_sort(abilities.begin(), abilities.end(),
                   [](const std::shared_ptr<Costume_Ability>& a,
                      const std::shared_ptr<Costume_Ability>& b) { return a->grade > b->grade; });
  std::size_t i = 0;
  for (const std::shared_ptr<Costume_Ability>& ability : abilities) {
    if (!ability) continue;
    if (i < listAbilityDP.size() && listAbilityDP[i]) {
      // Rows from an earlier drawing are refilled; a new one is made only when position i has no
      // live row.
      UIAbilityDP& row = *listAbilityDP[i].Get();
      row.GetGameObject().SetActive(true);
      row.SetDP(ability, kTopGrade, Costume_Popup_Type::none, false);
    } else {
      // Made outside the list: placing a row counts the rows already in it.
      auto made = engine::Assets::Instantiate<StageTemplates::Builder>(abilityPre, GetWorld(),
                                                                       &GetTransform());
      engine::GameObject* go = made ? *made : nullptr;
      UIAbilityDP* row = go != nullptr ? go->GetComponent<UIAbilityDP>() : nullptr;
      if (row == nullptr) {
        engine::Log::Error("Help shop: no ability row template {}", abilityPre);
        // Leaves the loop but not the method, so surplus rows are still hidden and the list is
        // still scrolled to its top.
        break;
      }
      row->SetDP(ability, kTopGrade, Costume_Popup_Type::none, false);
      SetVerticalDP(*go, ScrollDirection::TopToBottom, 0, 0);
      if (i < listAbilityDP.size()) {
        // The position exists but its row is gone, so the new row takes its place and the index
        // stays equal to the order shown.
        listAbilityDP[i] = row;
      } else {
        listAbilityDP.emplace_back(row);
      }
    }
    ++i;
  }
  // Starts at the number of rows drawn, so rows left from a longer list disappear but stay
  // available for reuse.
  for (std::size_t k = i; k < listAbilityDP.size(); ++k) SetShown(listAbilityDP[k].Get(), false);
  SetVerticalScroll(0);
}

// Answers the open offer with yes: at once for players who skip ads, otherwise when the ad calls
// back.
void UIHelpShop::HelpStart() {
  AddDataManager* add = addDataMgr != nullptr ? addDataMgr : AddDataManager::CheckInstance();
  if (add == nullptr) return;
  DataManager* data = dataMgr.Get();
  if (data != nullptr && data->all_data.user && data->GetAdSkip()) {
    add->HelpAddStart(true);
    return;
  }
  // The offer answers once: a reward that arrives after it was answered otherwise pays nothing.
  std::shared_ptr<Help_Character> offered = helpCharacter;
  // The callback holds the record and not the screen, which is hidden by now, and looks the
  // manager up again when it runs. HideTimeTick may change the count while the ad plays, hence the
  // test inside.
  AdManager::getInstance()->ShowAd([offered] {
    if (!offered || offered->count != 1) return;
    if (AddDataManager* manager = AddDataManager::CheckInstance()) manager->HelpAddStart(true);
  });
}

engine::Routine UIHelpShop::RemainTimeTick() {
  // Keeps its own share of the record, since InitData can replace helpCharacter while this routine
  // waits.
  std::shared_ptr<Help_Character> record = helpCharacter;
  if (!record) co_return;
  std::vector<engine::Text*> texts = TextsOf(timePanel.Get());
  engine::Ref<engine::Text> label(texts.empty() ? nullptr : texts.front());
  while (true) {
    const engine::TimeSpan left = record->endTime - Now();
    if (engine::Text* t = label.Get()) {
      // Clamped so that a check made 3 seconds late shows zero and not a negative time.
      t->SetText(Extensions::ToTimeString(std::max(left, engine::TimeSpan())));
    }
    if (!(left.TotalSeconds() > 0)) {
      // Refresh may already have started the timer of the next state, so nothing may follow it
      // here but the return.
      Refresh();
      co_return;
    }
    co_await engine::WaitForSeconds(1);
  }
}

engine::Routine UIHelpShop::CoolTimeTick() {
  std::shared_ptr<Help_Character> record = helpCharacter;
  if (!record) co_return;
  SetShown(coolTimePanel.Get(), true);
  // Held as Refs because the routine sleeps between uses; the counter is fetched anew on each
  // round.
  std::vector<engine::Ref<engine::Text>> texts;
  for (engine::Text* t : TextsOf(coolTimePanel.Get())) texts.emplace_back(t);
  // The panel's texts go by position: heading, hint, then the counter. With fewer than three the
  // countdown runs unseen and still ends the state.
  if (texts.size() > 0) SetText(texts[0].Get(), LanguageData::LoadStr("god_of_sales_no"));
  if (texts.size() > 1) SetText(texts[1].Get(), LanguageData::LoadStr("invite_next_time"));
  while (true) {
    engine::Text* counter = texts.size() > 2 ? texts[2].Get() : nullptr;
    const engine::TimeSpan left = record->coolTime - Now();
    if (!(left.TotalSeconds() > 0)) {
      SetText(counter, Extensions::ToTimeString(0));
      Refresh();
      co_return;
    }
    SetText(counter, Extensions::ToTimeString(left));
    co_await engine::WaitForSeconds(1);
  }
}

// Closes an offer nobody answered. The offer has no end of its own: it lasts until no more than
// kOfferEndCoolSeconds of the cool-down are left.
engine::Routine UIHelpShop::HideTimeTick() {
  std::shared_ptr<Help_Character> record = helpCharacter;
  if (!record) co_return;
  // InitData has made the first check.
  while (true) {
    co_await engine::WaitForSeconds(1);
    // The same limit as in InitData, so the redraw below does not open the offer again.
    if ((record->coolTime - Now()).TotalSeconds() > kOfferEndCoolSeconds) continue;
    record->count = kOfferAnswered;
    // Calls InitData and not Refresh, because the screen is already open and its texts are loaded.
    InitData();
    co_return;
  }
}

}  // namespace game
