/*
 * Fills the pop-ups of the costume screen, all with one class: popup_type selects the fill, which
 * reaches the scene's parts by fixed indexes into subText, espObject and espButton. Showing the
 * object runs the fill through OnEnable, so the costume, and for an upgrade the ability, must be
 * set before. The buttons pass the real work to UICostume, which owns the screen. A result takes
 * its own path: ReadyToAnimate prepares texts and cells, showing it starts the animation and
 * ResultEffect, and that routine binds the close button last.
 */
#include "ui/costume/PopupCostume.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/SoundManager.h"
#include "economy/CostumeDataManager.h"
#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "stage/StageManager.h"
#include "stage/StageTemplates.h"
#include "tutorial/TutorialManager.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/UIAbilityDP.h"
#include "ui/costume/UICostume.h"
#include "ui/costume/UICostumeList.h"
#include "ui/costume/UICostumeListDP.h"

namespace game {
namespace {

using Type = Costume_Popup_Type;

constexpr int kTopGrade = 6;
// Positions of the row that holds the material slots: it moves right by 116.5 when the third slot
// is hidden, at the same height.
constexpr engine::Vector2 kThreeSlots{0, -708.5f};
constexpr engine::Vector2 kTwoSlots{116.5f, -708.5f};
// The material slots are parts 4, 5 and 6 of the synthesis pop-up.
constexpr std::size_t kFirstSlot = 4;

// The alpha is carried over as well: 128 becomes about 0.5.
engine::Color Opaque(engine::Color32 c) {
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

}  // namespace

void PopupCostume::Awake() {
  UIBase::Awake();
  // InitButton adds actions without clearing, so a second run would make every close action happen
  // twice.
  if (awoken_) return;
  awoken_ = true;
  tutorialMgr = TutorialManager::CheckInstance();
  costumeMgr = CostumeDataManager::getInstance();
  uiCostume = GetGameObject().GetComponentInParent<UICostume>(true);
  baseCostumeData = MakeSaveList<Costume>();
  // Points at the list's own picks, so clearing them in ResetSynthesizeDP empties them here too.
  if (UICostumeList* list = costumeList.Get()) baseCostumeData = list->synthesizeList;
  listAbilityDP.clear();
  InitButton();
}

void PopupCostume::OnEnable() {
  SetPopupData();
}

// Null for an index the layout does not have or a text that is gone; the setters built on this
// skip such a part.
engine::Text* PopupCostume::TextAt(std::size_t index) const {
  return index < subText.size() ? subText[index].Get() : nullptr;
}

engine::GameObject* PopupCostume::PartAt(std::size_t index) const {
  return index < espObject.size() ? espObject[index].Get() : nullptr;
}

void PopupCostume::SetText(std::size_t index, const std::string& text) const {
  if (engine::Text* t = TextAt(index)) t->SetText(text);
}

void PopupCostume::ShowPart(std::size_t index, bool shown) const {
  if (engine::GameObject* part = PartAt(index)) part->SetActive(shown);
}

// Hidden cells are found too, which the synthesis slots need: they are filled before they are
// shown.
UICostumeListDP* PopupCostume::CellAt(std::size_t index) const {
  engine::GameObject* part = PartAt(index);
  return part != nullptr ? part->GetComponentInChildren<UICostumeListDP>(true) : nullptr;
}

UIAbilityDP* PopupCostume::RowAt(std::size_t index) const {
  engine::GameObject* part = PartAt(index);
  return part != nullptr ? part->GetComponentInChildren<UIAbilityDP>(true) : nullptr;
}

std::string PopupCostume::BonusAt(int grade, int subGrade, int level) const {
  const Costume_Grade* row = costumeMgr->GetCostumeGrade(grade, subGrade);
  if (row == nullptr) return Extensions::RateString(0);
  // Level 1 has the base profit alone: with def_profit 10 and plus_profit 2, level 5 gives 10 + 2
  // * 4 = 18.
  return Extensions::RateString(row->def_profit + row->plus_profit * (level - 1));
}

void PopupCostume::SetDrawingOrder(int order) {
  if (UICostume* screen =
          uiCostume ? uiCostume.Get() : GetGameObject().GetComponentInParent<UICostume>(true)) {
    screen->SetDrawingOrder(GetGameObject(), order);
  }
}

void PopupCostume::SetHeight(float height) {
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform())) {
    rect->SetSizeDelta({kWidth, height});
  }
}

// Actions run in the order they are added, so the place of SetCloseUI decides what happens before
// and after the pop-up is hidden. A result gets nothing here: its close button stays without an
// action until ResultEffect binds it.
void PopupCostume::InitButton() {
  UIMenuButton* close = buttonClose.Get();
  if (close == nullptr) return;
  engine::GameObject* self = &GetGameObject();
  switch (popup_type) {
    case Type::info:
    case Type::equip_info:
    case Type::rate_info:
      if (uiCostume) {
        close->SetAction([this] {
          if (UICostume* s = uiCostume.Get()) s->BgPanelSet(Type::none, false);
        });
      }
      close->SetCloseUI(self);
      break;
    case Type::upgrade:
    case Type::refund:
      // The backdrop goes back under the costume info this pop-up came from.
      close->SetAction([this] {
        if (UICostume* s = uiCostume.Get()) s->BgPanelSet(Type::equip_info, true);
      });
      close->SetCloseUI(self);
      break;
    case Type::synthesize:
      // The picks are dropped while the pop-up is still shown; the screen's data and backdrop are
      // reset only after it is hidden.
      close->SetAction([this] { ResetSynthesizeDP(); });
      close->SetCloseUI(self);
      close->SetAction([this] {
        if (UICostume* s = uiCostume.Get()) {
          s->ResetData();
          s->BgPanelSet(Type::info, false);
        }
      });
      break;
    case Type::synthesize_info:
      close->SetCloseUI(self);
      close->SetAction([this] {
        if (UICostume* s = uiCostume.Get()) s->BgPanelSet(Type::synthesize, false);
      });
      break;
    default:
      break;
  }
}

void PopupCostume::SetPopupData() {
  // ReadyToAnimate and this method can be reached without Awake having set the manager, so both
  // fetch it when needed.
  if (costumeMgr == nullptr) costumeMgr = CostumeDataManager::getInstance();
  switch (popup_type) {
    case Type::equip_info:
      FillEquipInfo(false);
      break;
    case Type::costume_info:
      FillEquipInfo(true);
      break;
    case Type::rate_info:
      FillRateInfo();
      break;
    case Type::upgrade:
      FillUpgrade();
      break;
    case Type::refund:
      FillRefund();
      break;
    case Type::synthesize:
      FillSynthesize();
      break;
    case Type::synthesize_info:
      FillSynthesizeInfo();
      break;
    case Type::result:
      FillResult();
      break;
    default:
      break;
  }
}

// Gives back row i when it exists, or makes one from the template and sets `made`. New rows go to
// the end of listAbilityDP, so callers ask for 0, 1, 2 and so on without skipping. Null when the
// template or its component is missing; the callers then stop their loop.
UIAbilityDP* PopupCostume::AbilityRow(std::size_t i, engine::GameObject& parent, bool& made) {
  made = false;
  if (i < listAbilityDP.size()) {
    if (UIAbilityDP* row = listAbilityDP[i].Get()) return row;
  }
  auto instance = engine::Assets::Instantiate<StageTemplates::Builder>(abilityPre, GetWorld(),
                                                                       &parent.GetTransform());
  engine::GameObject* copy = instance ? *instance : nullptr;
  if (copy == nullptr) {
    engine::Log::Error("Costume pop-up: no ability row template {}", abilityPre);
    return nullptr;
  }
  copy->SetActive(true);
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&copy->GetTransform())) {
    // Rows go downwards from the parent's anchor: row 2 sits two steps below row 0.
    rect->SetAnchoredPosition({0, -kRowStep * static_cast<float>(i)});
  }
  auto* row = copy->GetComponent<UIAbilityDP>();
  if (row == nullptr) return nullptr;
  listAbilityDP.emplace_back(row);
  made = true;
  return row;
}

// Serves both the costume info with its buttons and the read-only one, which leaves before any
// button is touched. Without a costume or its table rows the pop-up keeps what it showed before.
void PopupCostume::FillEquipInfo(bool readOnly) {
  if (!costume) return;
  const Costume& c = *costume;
  const Costume_Grade* row = costumeMgr->GetCostumeGrade(c.grade, c.subGrade);
  const Costume_Data* d = costumeMgr->GetCostumeDataByNum(c.costumeNum, c.grade, c.subGrade);
  if (row == nullptr || d == nullptr) {
    engine::Log::Warning("Costume info: no rows for costume {} grade {}.{}", c.costumeNum, c.grade,
                         c.subGrade);
    return;
  }
  // A level above the maximum counts as the maximum too.
  const bool atMax = c.level >= row->max_level;
  SetText(0, LanguageData::LoadStr(costumeMgr->GetCostumeInfo(c.costumeNum, c.grade).costume_name));
  SetText(1, "Lv" + std::to_string(c.level) + "/" + std::to_string(row->max_level));
  SetText(2, LanguageData::LoadStr("increasing_profit_1"));
  SetText(3, BonusAt(c.grade, c.subGrade, c.level));
  // The bonus after the next level: at level 4 of 10 it is that of level 5. At the maximum the
  // editable pop-up repeats the current bonus, and the read-only one leaves this text alone.
  if (!readOnly || !atMax) SetText(4, BonusAt(c.grade, c.subGrade, atMax ? c.level : c.level + 1));
  if (!readOnly) SetText(5, LanguageData::LoadStr(atMax ? "max_level" : "level_up"));

  if (engine::GameObject* title = PartAt(0)) {
    if (auto* picture = title->GetComponent<engine::Image>()) {
      Extensions::SetImgSprite(*picture, "UI/costume/text_grade_" + std::to_string(c.grade), false);
    }
    if (auto* label = title->GetComponentInChildren<engine::Text>(true)) {
      std::string text = LanguageData::LoadStr("cos_grade_" + std::to_string(c.grade));
      // The sub-grade is added only when there is one, so sub-grade 2 ends in "+2" and 0 adds
      // nothing.
      if (c.subGrade != 0) text += "+" + std::to_string(c.subGrade);
      label->SetText(text);
      label->SetColor(Opaque(CostumeDataManager::GetColorByGrade(c.grade)));
    }
  }
  if (UICostumeListDP* cell = CellAt(1)) cell->SetDP(costume, false, CostumeListUI_Type::none);
  if (engine::GameObject* gauge = PartAt(2)) {
    if (auto* fill = gauge->GetComponent<engine::Image>()) {
      // Level 5 of 20 fills a quarter; a maximum of 0 gives an empty gauge instead of a division
      // by zero.
      fill->SetFillAmount(row->max_level > 0
                              ? static_cast<float>(c.level) / static_cast<float>(row->max_level)
                              : 0);
    }
  }

  // The abilities are asked for at the top grade, while each row below is given the costume's own
  // grade.
  const CostumeDataManager::Abilities abilities =
      costumeMgr->GetCostumeAbility(c.costumeNum, kTopGrade);
  if (engine::GameObject* holder = PartAt(3)) {
    for (std::size_t i = 0; i < abilities.size(); ++i) {
      bool made = false;
      UIAbilityDP* rowDp = AbilityRow(i, *holder, made);
      if (rowDp == nullptr) break;
      rowDp->GetGameObject().SetActive(true);
      // A row just made gets the full SetDP; one left from an earlier fill is only reset to the
      // new ability.
      if (made) {
        rowDp->SetDP(abilities[i], c.grade, Type::none, readOnly);
      } else {
        rowDp->ResetDP(abilities[i], c.grade, readOnly);
      }
    }
    // Rows of a costume shown before with more abilities must not stay on this one.
    for (std::size_t i = abilities.size(); i < listAbilityDP.size(); ++i) {
      if (UIAbilityDP* extra = listAbilityDP[i].Get()) extra->GetGameObject().SetActive(false);
    }
  }
  if (readOnly) return;

  if (UIMenuButton* confirm = buttonConfirm.Get()) {
    // The pop-up is filled at every showing, so the action of the costume shown before has to go
    // first.
    confirm->ClearAction();
    const bool worn = c.isEquip;
    confirm->SetText(LanguageData::LoadStr(worn ? "take_off" : "wear"));
    const int slot = d->slot;
    // The action keeps the costume, its slot and its worn state as they were at this fill, even if
    // the `costume` field changes later. A worn costume is taken off by passing null for its slot.
    std::shared_ptr<Costume> shown = costume;
    confirm->SetAction([this, worn, slot, shown] {
      if (UICostume* s = uiCostume.Get()) s->EquipCostume(slot, worn ? nullptr : shown);
    });
    confirm->SetActiveFalse(&GetGameObject());
  }
  for (const auto& held : espButton) {
    if (UIMenuButton* b = held.Get()) b->ClearAction();
  }
  if (espButton.size() >= 1) {
    if (UIMenuButton* refund = espButton[0].Get()) {
      // At level 1 there is no level to give back, so the button is hidden.
      refund->GetGameObject().SetActive(c.level != 1);
      if (c.level != 1) {
        refund->SetText(LanguageData::LoadStr("refund"));
        refund->SetAction([this] { OpenInnerPopup(Type::refund, nullptr); });
      }
    }
  }
  if (espButton.size() >= 2) {
    if (UIMenuButton* levelUp = espButton[1].Get()) {
      if (!atMax) {
        // The number grows with the level: a level_up_gem of 3 at level 4 shows "x12".
        levelUp->SetText("x" + std::to_string(row->level_up_gem * c.level));
        std::shared_ptr<Costume> shown = costume;
        levelUp->SetAction([this, shown] {
          if (UICostume* s = uiCostume.Get()) s->CostumeLevelUp(shown);
        });
        levelUp->SetAction([this] {
          if (engine::ParticleSystem* p = rateParticle.Get()) {
            // Stopped first, so that quick taps start the effect from the beginning each time.
            p->Stop();
            p->Play();
          }
        });
      } else {
        // The button keeps its place at the maximum level, but its actions were cleared above and
        // none is added.
        levelUp->SetText("Max");
      }
    }
  }
}

void PopupCostume::FillRateInfo() {
  SetText(0, LanguageData::LoadStr("ability_info"));
  SetText(1, LanguageData::LoadStr("total_increasing_profit"));
  SetText(2, Extensions::RateString(costumeMgr->GetUserProfitData()));
  SetText(3, LanguageData::LoadStr("none_ability"));
  CostumeDataManager::Abilities abilities = costumeMgr->GetUserAbilityData();
  engine::GameObject* holder = PartAt(0);
  if (abilities.empty() || holder == nullptr) {
    // Without abilities the holder gives way to the "none" text and the pop-up takes its fixed
    // small height.
    ShowPart(0, false);
    if (engine::Text* none = TextAt(3)) none->GetGameObject().SetActive(true);
    SetHeight(kRateEmptyHeight);
    return;
  }
  if (engine::Text* none = TextAt(3)) none->GetGameObject().SetActive(false);
  holder->SetActive(true);
  // Highest grade first; abilities of equal grade keep the order the manager gave them. The
  // entries are read without a null test, so each must be set.
  std::stable_sort(abilities.begin(), abilities.end(),
                   [](const auto& a, const auto& b) { return a->grade > b->grade; });
  for (std::size_t i = 0; i < abilities.size(); ++i) {
    bool made = false;
    UIAbilityDP* row = AbilityRow(i, *holder, made);
    if (row == nullptr) break;
    row->GetGameObject().SetActive(true);
    row->SetDP(abilities[i], kTopGrade, Type::none, false);
  }
  for (std::size_t i = abilities.size(); i < listAbilityDP.size(); ++i) {
    if (UIAbilityDP* extra = listAbilityDP[i].Get()) extra->GetGameObject().SetActive(false);
  }
  // The height grows by one row step for each ability, the same step AbilityRow places the rows
  // by.
  SetHeight(kRateBaseHeight + kRowStep * static_cast<float>(abilities.size()));
}

void PopupCostume::FillUpgrade() {
  UIMenuButton* confirm = buttonConfirm.Get();
  // Cleared before the early returns, so that a failed fill does not leave the button buying for
  // the costume shown before.
  if (confirm != nullptr) confirm->ClearAction();
  if (!costume || !costumeAbility) return;
  const Costume_Grade* cur = costumeMgr->GetCostumeGrade(costume->grade, 0);
  const Costume_Grade* target = costumeMgr->GetCostumeGrade(costumeAbility->grade, 0);
  if (cur == nullptr || target == nullptr) return;
  // A stand-alone costume for the preview cell, at the target grade and level 1; the player's own
  // is not touched by the fill.
  auto preview = std::make_shared<Costume>();
  preview->costumeNum = costume->costumeNum;
  preview->gradeIdx = target->idx;
  preview->grade = costumeAbility->grade;
  preview->level = 1;
  preview->subGrade = 0;
  auto topBonus = [](const Costume_Grade& g) {
    // The profit at the grade's highest level: def_profit 10, plus_profit 2 and 20 levels give 10
    // + 2 * 19 = 48.
    return Extensions::RateString(g.def_profit + g.plus_profit * (g.max_level - 1));
  };
  SetText(0, LanguageData::LoadStr("grade_up"));
  SetText(1, LanguageData::LoadStr("max_level"));
  SetText(2, std::to_string(cur->max_level));
  SetText(3, std::to_string(target->max_level));
  SetText(4, LanguageData::LoadStr("max_level_profit"));
  SetText(5, topBonus(*cur));
  SetText(6, topBonus(*target));
  SetText(7, LanguageData::LoadStr("grade_up"));
  SetText(8, LanguageData::LoadStr("new_ability_1"));
  if (UICostumeListDP* cell = CellAt(0)) cell->SetDP(costume, false, CostumeListUI_Type::none);
  if (UICostumeListDP* cell = CellAt(1)) cell->SetDP(preview, false, CostumeListUI_Type::none);
  if (UIAbilityDP* row = RowAt(2)) row->SetDP(costumeAbility, kTopGrade, Type::none, false);

  const int grade = costume->grade;
  const int reach = costumeAbility->grade;
  // Any grade below 3 may go straight to 3, and other upgrades go one grade up, to 4 at most: 1 to
  // 3 and 3 to 4 are offered, 2 to 4 and 4 to 5 are not.
  const bool offered = (grade < 3 && reach == 3) || (reach <= 4 && reach - grade == 1);
  if (confirm == nullptr) return;
  confirm->GetGameObject().SetActive(offered);
  if (!offered) {
    SetHeight(kNoUpgradeHeight);
    return;
  }
  const int price = costumeMgr->GetDirectUpPrice(cur->grade, target->grade);
  confirm->SetText(std::to_string(price));
  DataManager* data = dataMgr.Get();
  // Gems equal to the price are enough. With fewer, the button stays usable but leads to the gem
  // shop instead of the upgrade.
  if (data != nullptr && data->GetCurrentGem() < price) {
    confirm->SetAction([this] {
      StageManager* stage = stageMgr.Get();
      UICostume* screen = uiCostume.Get();
      if (stage == nullptr) return;
      // The shop calls back later, when this pop-up or the screen may be gone, so the callback
      // holds refs and tests them. It plays the close button's actions, which put the backdrop
      // back as a normal close does.
      engine::Ref<UIMenuButton> close = buttonClose;
      engine::Ref<UICostume> owner = uiCostume;
      std::vector<engine::Ref<engine::GameObject>> hide{
          engine::Ref<engine::GameObject>(&GetGameObject())};
      if (screen != nullptr) hide.emplace_back(&screen->GetGameObject());
      stage->OpenDiaShopPopup(
          [close, owner] {
            if (UIMenuButton* b = close.Get()) b->PlayAction();
            if (UICostume* s = owner.Get()) s->ResetObjects();
          },
          std::move(hide));
    });
  } else {
    // Hiding is bound first, so this pop-up is already gone when CostumeGradeUp runs.
    confirm->SetActiveFalse(&GetGameObject());
    std::shared_ptr<Costume> base = costume;
    const int next = target->grade;
    confirm->SetAction([this, base, next] {
      if (UICostume* s = uiCostume.Get()) s->CostumeGradeUp(base, next);
    });
  }
  SetHeight(kUpgradeHeight);
}

void PopupCostume::FillRefund() {
  if (!costume) return;
  const int refund = costumeMgr->GetRefundPrice(*costume);
  SetText(0, LanguageData::LoadStr("level_reset"));
  SetText(1, "+" + std::to_string(refund));
  SetText(2, LanguageData::LoadStr("level_reset_explain"));
  if (UICostumeListDP* cell = CellAt(0)) cell->SetDP(costume, false, CostumeListUI_Type::none);
  // Shows the costume as it is after the refund: grade and slot are copied, while the level is
  // left at the default of a new Costume.
  auto copy = std::make_shared<Costume>();
  copy->gradeIdx = costume->gradeIdx;
  copy->costumeNum = costume->costumeNum;
  copy->grade = costume->grade;
  copy->subGrade = costume->subGrade;
  copy->slot = costume->slot;
  if (UICostumeListDP* cell = CellAt(1)) cell->SetDP(copy, false, CostumeListUI_Type::none);
  UIMenuButton* confirm = buttonConfirm.Get();
  if (confirm == nullptr) return;
  confirm->ClearAction();
  std::shared_ptr<Costume> shown = costume;
  engine::Ref<UIMenuButton> start(confirm);
  confirm->SetAction([this, shown, start] {
    UICostume* s = uiCostume.Get();
    if (s == nullptr) return;
    s->RefundLevel(shown, true);
    StageManager* stage = stageMgr.Get();
    engine::GameObject* dia = s->Dia.Get();
    // The flight ends at the first image under the gem counter's children; without that image or
    // the stage the refund still takes place, only without the flight.
    auto* target = dia != nullptr
                       ? Extensions::GetComponentInOnlyChildren<engine::Image>(dia->GetTransform())
                       : nullptr;
    if (stage != nullptr && target != nullptr && start) {
      stage->MakeVezierEffectUIS<int>(1, &target->GetTransform(), &start->GetTransform(), 3);
    }
  });
  // Added after the refund action, so the flight starts from the button while the pop-up is still
  // shown.
  confirm->SetActiveFalse(&GetGameObject());
  confirm->SetText(LanguageData::LoadStr("refund"));
}

// The list's type decides between two states: in synthesize only the explanation shows, in
// synthesize_pick the chosen costumes and the expected result. Any other type, or an empty pick
// list, leaves the pop-up as it is.
void PopupCostume::FillSynthesize() {
  UICostumeList* list = costumeList.Get();
  if (list == nullptr) return;
  baseCostumeData = list->synthesizeList;
  auto hideSlots = [this] {
    for (std::size_t i = kFirstSlot; i < kFirstSlot + 3; ++i) {
      if (UICostumeListDP* cell = CellAt(i)) cell->GetGameObject().SetActive(false);
    }
  };
  if (list->type == CostumeListUI_Type::synthesize) {
    SetText(0, LanguageData::LoadStr("synthesize_explain"));
    ShowPart(1, false);
    ShowPart(0, true);
    hideSlots();
    return;
  }
  if (list->type != CostumeListUI_Type::synthesize_pick || !baseCostumeData ||
      baseCostumeData->empty()) {
    return;
  }
  // The first pick is the base: the rule, the preview and the number of slots all follow from it.
  std::shared_ptr<Costume> base = baseCostumeData->front();
  costume = base;
  const Costume_Synthesize* rule = costumeMgr->GetSynthesizeData(*base);
  if (rule == nullptr) return;
  const Costume_Info look = costumeMgr->GetCostumeInfo(base->costumeNum, rule->goal_num);
  const Costume_Grade* baseRow = costumeMgr->GetCostumeGrade(base->grade, base->subGrade);
  const Costume_Grade* resultRow = costumeMgr->GetCostumeGrade(rule->goal_num, rule->sub_num);
  SetText(1, LanguageData::LoadStr(look.costume_name));
  SetText(2, LanguageData::LoadStr("synthesize_result_2"));
  SetText(3, Extensions::RateString(baseRow != nullptr ? baseRow->def_profit : 0));
  SetText(4, Extensions::RateString(resultRow != nullptr ? resultRow->def_profit : 0));
  // An ability is looked up only when the result's grade row unlocks one; otherwise text 5 shows a
  // general line and part 3 is hidden.
  std::shared_ptr<Costume_Ability> gained =
      resultRow != nullptr && resultRow->option_unlock != 0
          ? costumeMgr->GetNextCostumeAbility(base->costumeNum, rule->goal_num)
          : nullptr;
  if (gained) {
    SetText(5,
            LanguageData::LoadStr("cos_option_" + std::to_string(static_cast<int>(gained->type))) +
                " " + Extensions::RateString(gained->value));
  } else {
    SetText(5, LanguageData::LoadStr("synthesize_result_1"));
  }
  ShowPart(3, static_cast<bool>(gained));
  SetText(6, LanguageData::LoadStr("level_reset_explain"));
  if (UICostumeListDP* preview = CellAt(2)) {
    preview->SetDP(base->costumeNum, rule->goal_num, rule->sub_num, false, 0);
  }

  // A rule with a second material needs three costumes, the base and two more; with mtrl_2 at 0 it
  // needs two.
  const bool three = rule->mtrl_2 != 0;
  const std::size_t slots = three ? 3 : 2;
  if (engine::GameObject* last = PartAt(kFirstSlot + 2)) {
    last->SetActive(three);
    if (auto* row = dynamic_cast<engine::RectTransform*>(last->GetTransform().Parent())) {
      row->SetAnchoredPosition(three ? kThreeSlots : kTwoSlots);
    }
  }
  const std::vector<std::shared_ptr<Costume>>& picks = *baseCostumeData;
  for (std::size_t i = 0; i < slots; ++i) {
    UICostumeListDP* cell = CellAt(kFirstSlot + i);
    if (cell == nullptr) continue;
    // A slot not picked yet stays hidden, so it counts as new, with its effect, once it is filled.
    if (i >= picks.size()) {
      cell->GetGameObject().SetActive(false);
      continue;
    }
    std::shared_ptr<Costume> pick = picks[i];
    if (auto* tap = cell->GetComponentInChildren<UIMenuButton>(true)) {
      tap->ClearAction();
      // A tap on a material goes to the list with that pick. A tap on the base drops every pick,
      // since the rule depends on it, and then fills the pop-up again in its first state.
      if (i > 0) {
        tap->SetAction([this, pick] {
          if (UICostumeList* l = costumeList.Get()) l->SetSynthesizeList(pick);
        });
      } else {
        tap->SetAction([this] {
          ResetSynthesizeDP();
          SetPopupData();
        });
      }
    }
    cell->SetDP(pick, CostumeListUI_Type::synthesize_pick);
    // The effect plays only when a slot turns from hidden to shown, so a refill after another pick
    // does not repeat it for the slots already filled.
    if (!cell->GetGameObject().ActiveSelf()) {
      cell->GetGameObject().SetActive(true);
      if (engine::GameObject* slot = PartAt(kFirstSlot + i)) {
        if (auto* effect = slot->GetComponentInChildren<engine::ParticleSystem>(true)) {
          effect->Play();
        }
      }
    }
  }
  if (UIMenuButton* confirm = buttonConfirm.Get()) {
    confirm->SetText(LanguageData::LoadStr("synthesize"));
    confirm->ClearAction();
    // The button is gray and has no action until every slot is filled; the clear above also
    // removes the action of an earlier full set.
    const bool full = picks.size() >= slots;
    confirm->SetGrayMtrl(!full);
    if (full) {
      confirm->SetAction([this] {
        if (UICostume* s = uiCostume.Get()) s->CostumeSynthesize();
      });
    }
  }
  ShowPart(0, false);
  ShowPart(1, true);
}

void PopupCostume::FillSynthesizeInfo() {
  SetText(0, LanguageData::LoadStr("synthesize_costume"));
  // Texts 1 to 6 take the key of their own number, texts 7 to 9 share key 7, and texts 10 and 11
  // take keys 8 and 9.
  for (int i = 1; i <= 6; ++i) {
    SetText(static_cast<std::size_t>(i),
            LanguageData::LoadStr("synthesize_mtrl_explain_" + std::to_string(i)));
  }
  for (std::size_t i = 7; i <= 9; ++i)
    SetText(i, LanguageData::LoadStr("synthesize_mtrl_explain_7"));
  SetText(10, LanguageData::LoadStr("synthesize_mtrl_explain_8"));
  SetText(11, LanguageData::LoadStr("synthesize_mtrl_explain_9"));
}

void PopupCostume::FillResult() {
  // The result's animation is scene content; an animator without it has no flags to set.
  engine::Animator* a = animator.Get();
  if (a != nullptr && a->HasController()) {
    // All flags are cleared first, so that one left from an earlier result cannot choose the wrong
    // animation.
    a->SetBool("IsSynthesize_1", false);
    a->SetBool("IsSynthesize_2", false);
    a->SetBool("IsGradeUp", false);
    if (result_type == Type::equip_info) a->SetBool("IsGradeUp", true);
    if (result_type == Type::synthesize) {
      engine::GameObject* third = PartAt(2);
      // The third part tells whether three costumes went in. ReadyToAnimate shows or hides it
      // beforehand, so it must run before this fill.
      a->SetBool(third != nullptr && third->ActiveSelf() ? "IsSynthesize_1" : "IsSynthesize_2",
                 true);
    }
  }
  StartCoroutine(ResultEffect(result_type));
}

void PopupCostume::OpenInnerPopup(Costume_Popup_Type type,
                                  std::shared_ptr<Costume_Ability> ability) {
  // The upgrade pop-up is entry 0 and the refund one entry 1; every other type opens entry 2.
  const std::size_t entry = type == Type::upgrade ? 0 : type == Type::refund ? 1 : 2;
  if (entry >= innerPopup.size()) return;
  PopupCostume* inner = innerPopup[entry].Get();
  if (inner == nullptr) return;
  if (UICostume* s = uiCostume.Get()) s->BgPanelSet(type, true);
  inner->SetDrawingOrder(static_cast<int>(type));
  // Handed over before the pop-up is shown, because showing it fills it at once.
  inner->costume = costume;
  if (type == Type::upgrade) inner->costumeAbility = std::move(ability);
  // An object that is already active gets no new OnEnable, so it is filled directly.
  if (inner->GetGameObject().ActiveSelf()) {
    inner->SetPopupData();
  } else {
    inner->GetGameObject().SetActive(true);
  }
}

void PopupCostume::ResetSynthesizeDP() {
  UICostumeList* list = costumeList.Get();
  if (list == nullptr) return;
  list->type = CostumeListUI_Type::synthesize;
  if (list->synthesizeList) {
    for (const auto& pick : *list->synthesizeList) {
      // The marks are taken off while the list still holds the picks; after the clear they could
      // not be reached from here.
      if (pick) pick->isCheck = false;
    }
    list->synthesizeList->clear();
  }
  list->ResetDP(false);
}

// Prepares the result before it is shown. The caller must have set costume and result_type, and
// preCostume for a grade-up; for a synthesis the picks must still be in baseCostumeData, as they
// fill the material cells.
void PopupCostume::ReadyToAnimate() {
  if (!costume) return;
  if (costumeMgr == nullptr) costumeMgr = CostumeDataManager::getInstance();
  const int n = costume->costumeNum, g = costume->grade, s = costume->subGrade;
  const Costume_Info info = costumeMgr->GetCostumeInfo(n, g);
  const Costume_Grade* row = costumeMgr->GetCostumeGrade(g, s);
  std::shared_ptr<Costume_Ability> next = costumeMgr->GetNextCostumeAbility(n, g);
  // No tap may close the result while its animation runs; ResultEffect binds the button again at
  // the end.
  if (UIMenuButton* close = buttonClose.Get()) close->ClearAction();
  SetText(1, LanguageData::LoadStr(info.costume_name));
  SetText(2, Extensions::RateString(row != nullptr ? row->def_profit : 0));
  SetText(3, LanguageData::LoadStr("increasing_profit_2"));
  SetText(4, LanguageData::LoadStr("anywhere_touch"));
  SetText(5, LanguageData::LoadStr("new_ability_2"));
  // The invitation to close shows once the close button works.
  if (engine::Text* touch = TextAt(4)) touch->GetGameObject().SetActive(false);
  ShowPart(4, false);
  ShowPart(5, false);
  // For a result, equip_info stands for a grade-up: one costume goes in, so only the first
  // material part shows.
  if (result_type == Type::equip_info) {
    SetText(0, LanguageData::LoadStr("grade_up"));
    if (UICostumeListDP* cell = CellAt(0)) {
      ShowPart(0, true);
      if (preCostume) cell->SetDP(preCostume, true, CostumeListUI_Type::none);
    }
    ShowPart(1, false);
    ShowPart(2, false);
    if (next) {
      if (UIAbilityDP* rowDp = RowAt(6)) rowDp->SetDP(next, kTopGrade, Type::none, false);
      ShowPart(5, true);
    }
  } else if (result_type == Type::synthesize) {
    SetText(0, LanguageData::LoadStr("synthesize_success"));
    const std::size_t picks = baseCostumeData ? baseCostumeData->size() : 0;
    for (std::size_t i = 0; i < 3; ++i) {
      // Parts without a pick are hidden, and FillResult reads part 2 afterwards to choose the
      // animation.
      if (i >= picks || !(*baseCostumeData)[i]) {
        ShowPart(i, false);
        continue;
      }
      const Costume& pick = *(*baseCostumeData)[i];
      if (UICostumeListDP* cell = CellAt(i)) {
        cell->SetDP(pick.costumeNum, pick.grade, pick.subGrade, false, 0);
      }
      ShowPart(i, true);
    }
    // As in FillSynthesize, the ability part needs both a grade row that unlocks an option and an
    // ability to show.
    if (row != nullptr && row->option_unlock != 0 && next) {
      if (UIAbilityDP* rowDp = RowAt(6)) rowDp->SetDP(next, kTopGrade, Type::none, false);
      ShowPart(5, true);
    }
  }
  if (UICostumeListDP* cell = CellAt(3)) cell->SetDP(costume, true, CostumeListUI_Type::none);
  if (GetGameObject().ActiveSelf()) {
    SetPopupData();
  } else {
    GetGameObject().SetActive(true);
  }
}

engine::Routine PopupCostume::ResultEffect(Costume_Popup_Type type) {
  if (type != Type::equip_info && type != Type::synthesize) {
    co_await engine::NextFrame{};
    co_return;
  }
  // The profit part appears only once the animation has reached kResultWait of its length.
  co_await engine::WaitForNormalizedTime(animator, kResultWait);
  engine::GameObject* shown = PartAt(4);
  if (shown != nullptr) {
    shown->SetActive(true);
    auto images = shown->GetComponentsInChildren<engine::Image>(true);
    auto texts = shown->GetComponentsInChildren<engine::Text>(true);
    float elapsed = 0;
    while (elapsed < kFadeSeconds) {
      elapsed += static_cast<float>(GetWorld().GetClock().DeltaTime());
      // Halfway through kFadeSeconds the alpha is 0.5, and the cap keeps a long last frame from
      // going above 1.
      const float alpha = std::min(elapsed / kFadeSeconds, 1.0f);
      // Images become plain white with the new alpha, losing a tint of their own, while texts keep
      // their colour and change only in alpha.
      for (auto* image : images) image->SetColor({1, 1, 1, alpha});
      for (auto* text : texts) {
        engine::Color c = text->GetColor();
        c.a = alpha;
        text->SetColor(c);
      }
      co_await engine::NextFrame{};
    }
  }
  if (engine::Text* touch = TextAt(4)) touch->GetGameObject().SetActive(true);
  UIMenuButton* close = buttonClose.Get();
  if (close != nullptr) {
    // Hiding comes first, then the pop-up the result came from is opened: the costume info for a
    // grade-up, the synthesis for the other.
    close->SetCloseUI(&GetGameObject());
    if (type == Type::equip_info) {
      std::shared_ptr<Costume> made = costume;
      close->SetAction([this, made] {
        if (UICostume* s = uiCostume.Get()) s->OpenPopup(Type::equip_info, made);
      });
    } else {
      close->SetAction([this] {
        // The picks are dropped before the synthesis pop-up opens, so it starts with its
        // explanation and not with the costumes just used.
        ResetSynthesizeDP();
        if (UICostume* s = uiCostume.Get()) s->OpenPopup(Type::synthesize, costumeList.Get());
      });
    }
  }
  co_await engine::NextFrame{};
  if (type == Type::synthesize) co_await engine::NextFrame{};
}

void PopupCostume::PlayResultSound() {
  if (SoundManager* sound = soundMgr.Get())
    sound->PlaySound(EffectSoundType::effectCostumeSynthesize);
}

}  // namespace game
