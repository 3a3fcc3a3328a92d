/*
 * Shows the worn and owned costumes and carries out the wardrobe's actions on the save, partly
 * through the costume manager. Rebuild is the common path: it re-reads the worn costumes, sums
 * their bonus and binds the slots, and the methods built on it differ in what else they touch. An
 * action changes the save first and then redraws, through RefreshData when the worn set stays the
 * same or ResetData when it changes. OpenPopup hands a pop-up its data before showing it, and
 * BgPanelSet keeps the backdrop and grid at matching drawing orders. Awake has to come first,
 * since it fetches the managers and fills the slot cells.
 */
#include "ui/costume/UICostume.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "economy/AddDataManager.h"
#include "economy/CostumeDataManager.h"
#include "engine/Analytics.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "stage/StageManager.h"
#include "stage/characters/CharacterCostume.h"
#include "tutorial/TutorialManager.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/PopupCostume.h"
#include "ui/costume/UICostumeList.h"
#include "ui/costume/UICostumeListDP.h"

namespace game {
namespace {

// Tints for a slot area's own picture: opaque while the slot is empty, alpha 0 once something is
// worn, so that the picture gives way to the costume's cell.
constexpr engine::Color kSlotEmpty{1, 1, 1, 1};
constexpr engine::Color kSlotWorn{1, 1, 1, 0};

const char* PopupName(Costume_Popup_Type type) {
  // There is no default case, so a compiler's switch warning can point at a kind added without a
  // name. The return at the end serves values outside the enumerators.
  switch (type) {
    case Costume_Popup_Type::none:
      return "none";
    case Costume_Popup_Type::info:
      return "info";
    case Costume_Popup_Type::equip_info:
      return "equip_info";
    case Costume_Popup_Type::rate_info:
      return "rate_info";
    case Costume_Popup_Type::upgrade:
      return "upgrade";
    case Costume_Popup_Type::refund:
      return "refund";
    case Costume_Popup_Type::synthesize:
      return "synthesize";
    case Costume_Popup_Type::synthesize_info:
      return "synthesize_info";
    case Costume_Popup_Type::result:
      return "result";
    case Costume_Popup_Type::costume_info:
      return "costume_info";
  }
  return "none";
}

void Show(engine::Component* part, bool shown) {
  if (part != nullptr) part->GetGameObject().SetActive(shown);
}

}  // namespace

void UICostume::Awake() {
  UIBase::Awake();
  // A second call would look up the cells and bind the buttons again, so the setup runs once.
  if (awoken_) return;
  awoken_ = true;
  tutorialMgr = TutorialManager::CheckInstance();
  costumeMgr = CostumeDataManager::getInstance();
  addDataMgr = AddDataManager::CheckInstance();
  myCostumes = MakeSaveList<Costume>();
  InitButton();
  InitInfoData();
}

void UICostume::OnEnable() {
  // The save may have moved on while the screen was hidden. This re-reads texts and bonus but
  // leaves the slots' visibility as InitInfoData or ResetData last set it.
  ResetRateData();
  engine::Services::GetAnalytics().LogEvent("open_UI", "costume");
}

void UICostume::InitButton() {
  if (UIMenuButton* close = buttonClose.Get()) {
    close->SetCloseUI(&GetGameObject());
    // What the wardrobe shows is what the restaurant's main character wears once it closes.
    close->SetAction([this] {
      if (StageManager* stage = stageMgr.Get()) stage->CostumeUpdate();
    });
  }
  if (UIMenuButton* info = btnInfo.Get()) {
    // The empty pointer is typed to pick the costume overload; a bare nullptr would prefer the
    // UICostumeList* one.
    info->SetAction(
        [this] { OpenPopup(Costume_Popup_Type::rate_info, std::shared_ptr<Costume>()); });
  }
}

// Slots count from 1 and the vector from 0, so slot 1 is entry 0. Slot 0, or slot 4 with three
// areas, gives null, which the other slot lookups pass on.
engine::GameObject* UICostume::SlotArea(int slot) const {
  if (slot < 1 || slot > static_cast<int>(costumeBase.size())) return nullptr;
  return costumeBase[static_cast<std::size_t>(slot - 1)].Get();
}

engine::Image* UICostume::SlotPanel(int slot) const {
  engine::GameObject* area = SlotArea(slot);
  // The area carries an image itself, the slot picture, so the search covers its children alone.
  // The level-up panel has to stay the first image among them, ahead of the worn cell.
  return area != nullptr
             ? Extensions::GetComponentInOnlyChildren<engine::Image>(area->GetTransform(), true)
             : nullptr;
}

UIMenuButton* UICostume::SlotButton(int slot) const {
  engine::GameObject* area = SlotArea(slot);
  // The worn cell has a button too. This finds the level-up button because the panel holding it is
  // built before the cell.
  return area != nullptr ? area->GetComponentInChildren<UIMenuButton>(true) : nullptr;
}

UICostumeListDP* UICostume::SlotCell(int slot) const {
  auto found = equipSlot.find(slot);
  return found != equipSlot.end() ? found->second.Get() : nullptr;
}

void UICostume::BindSlot(const std::shared_ptr<Costume>& costume, int slot) {
  const Costume_Grade* row = costumeMgr->GetCostumeGrade(costume->grade, costume->subGrade);
  engine::GameObject* area = SlotArea(slot);
  if (row == nullptr || area == nullptr) return;
  if (auto* perLevel = area->GetComponentInChildren<engine::Text>()) {
    perLevel->SetText(Extensions::RateString(row->plus_profit));
  }
  UIMenuButton* button = SlotButton(slot);
  if (button == nullptr) return;
  // The old action holds the costume bound before. At the top level no new one is set, so without
  // this the "Max" button would still level up.
  button->ClearAction();
  if (std::optional<int> price = costumeMgr->GetLevelUpPrice(*costume)) {
    button->SetAction([this, costume] { CostumeLevelUp(costume); });
    button->SetText(std::to_string(*price));
  } else {
    button->SetText("Max");
  }
}

// Stops before changing anything when a manager is missing. A costume without table rows is
// skipped whole: no bonus, no callback and no slot binding.
template <class Each>
void UICostume::Rebuild(Each each) {
  if (costumeMgr == nullptr) return;
  DataManager* data = dataMgr.Get();
  if (data == nullptr) return;
  if (engine::GameObject* dia = Dia.Get()) {
    if (auto* gems = dia->GetComponentInChildren<engine::Text>(true)) {
      gems->SetText(std::to_string(data->GetCurrentGem()));
    }
  }
  myCostumes = data->GetUserDataList<Costume>([](const Costume& c) { return c.isEquip; });
  // A missing list becomes an empty one, so the loop below can dereference it and the bonus comes
  // out as 0.
  if (!myCostumes) myCostumes = MakeSaveList<Costume>();
  sumProfit = 0;
  for (const std::shared_ptr<Costume>& c : *myCostumes) {
    if (!c) continue;
    const Costume_Data* d = costumeMgr->GetCostumeDataByNum(c->costumeNum, c->grade, c->subGrade);
    const Costume_Grade* g =
        d != nullptr ? costumeMgr->GetCostumeGrade(d->grade, c->subGrade) : nullptr;
    // A worn costume the tables no longer know adds nothing rather than stopping the screen.
    if (g == nullptr) {
      engine::Log::Warning("Costume screen: no rows for costume {} grade {}.{}", c->costumeNum,
                           c->grade, c->subGrade);
      continue;
    }
    // Level 1 earns the base alone and each further level adds plus_profit: a base of 10 with 2 a
    // level gives 10 + 2 * 3 = 16 at level 4.
    sumProfit += g->def_profit + g->plus_profit * (c->level - 1);
    // The callback goes first, so a slot's panel and button are already shown when BindSlot fills
    // them.
    each(c, *d);
    BindSlot(c, d->slot);
  }
  if (engine::Text* r = rate.Get()) r->SetText(Extensions::RateString(sumProfit));
}

// The cells are looked up before Rebuild because its callback reaches them through SlotCell. Slots
// with nothing worn are left as they are, which is hidden when the screen has just been built.
void UICostume::InitInfoData() {
  equipSlot.clear();
  for (int key = 1; key <= static_cast<int>(costumeBase.size()); ++key) {
    if (engine::GameObject* area = SlotArea(key)) {
      equipSlot[key] = area->GetComponentInChildren<UICostumeListDP>(true);
    }
  }
  Rebuild([this](const std::shared_ptr<Costume>& c, const Costume_Data& d) {
    if (UICostumeListDP* cell = SlotCell(d.slot)) {
      cell->GetGameObject().SetActive(true);
      cell->SetDP(c, true, CostumeListUI_Type::none);
      if (engine::GameObject* area = SlotArea(d.slot)) {
        if (auto* image = area->GetComponent<engine::Image>()) image->SetColor(kSlotWorn);
      }
    }
    Show(SlotPanel(d.slot), true);
    Show(SlotButton(d.slot), true);
    if (CharacterCostume* picture = character.Get()) picture->SetUICostume(&d);
  });
}

// A pulse still running is stopped first, or two routines would write the label's scale in turn.
void UICostume::RestartPulse() {
  if (rateCoroutine) StopCoroutine(rateCoroutine);
  rateCoroutine = StartCoroutine(RateEffect());
}

// For changes that keep the same costumes worn, such as a level: texts, buttons and bonus are
// renewed, while panels, cells and the dressed figure stay.
void UICostume::ResetRateData() {
  Rebuild([](const std::shared_ptr<Costume>&, const Costume_Data&) {});
  RestartPulse();
}

void UICostume::ResetData() {
  // Rebuild visits worn slots alone, so each slot is first put in its empty state; otherwise a
  // slot just emptied would keep its panel. The cells and the figure are not handled here:
  // EquipCostume sets them before calling this.
  for (int slot = 1; slot <= static_cast<int>(costumeBase.size()); ++slot) {
    Show(SlotPanel(slot), false);
    Show(SlotButton(slot), false);
    if (engine::GameObject* area = SlotArea(slot)) {
      if (auto* image = area->GetComponent<engine::Image>()) image->SetColor(kSlotEmpty);
    }
  }
  Rebuild([this](const std::shared_ptr<Costume>&, const Costume_Data& d) {
    Show(SlotPanel(d.slot), true);
    Show(SlotButton(d.slot), true);
    if (engine::GameObject* area = SlotArea(d.slot)) {
      if (auto* image = area->GetComponent<engine::Image>()) image->SetColor(kSlotWorn);
    }
  });
  RestartPulse();
  if (UICostumeList* list = costumeList.Get()) list->ResetDP(false);
}

// Scales the bonus text from 1 to kPulseScale and back, each leg lasting kPulseStep seconds, with
// the particles restarted at the beginning.
engine::Routine UICostume::RateEffect() {
  if (engine::ParticleSystem* particle = rateParticle.Get()) {
    particle->Stop();
    particle->Play();
  }
  engine::Ref<engine::Text> label = rate;
  if (!label) co_return;
  engine::Transform& at = label->GetTransform();
  const engine::Vector3 one{1, 1, 1};
  const engine::Vector3 big{kPulseScale, kPulseScale, kPulseScale};
  at.SetLocalScale(one);
  for (int leg = 0; leg < 2; ++leg) {
    const engine::Vector3 from = leg == 0 ? one : big;
    const engine::Vector3 to = leg == 0 ? big : one;
    float elapsed = 0;
    while (elapsed < kPulseStep) {
      // Halfway through the first leg, at 0.05 of 0.1 seconds, t is 0.5 and the scale 1.05.
      const float t = std::clamp(elapsed / kPulseStep, 0.0f, 1.0f);
      at.SetLocalScale(from + (to - from) * t);
      co_await engine::NextFrame{};
      // The label can be destroyed while the routine waits for the next frame, so it is checked
      // again before each use.
      if (!label) co_return;
      elapsed += static_cast<float>(GetWorld().GetClock().DeltaTime());
    }
    // The last frame of a leg rarely lands on its end, so the exact scale is set here; the text
    // thus finishes at 1.
    at.SetLocalScale(to);
  }
  // Forgets the finished routine, so RestartPulse does not try to stop it.
  rateCoroutine = {};
}

void UICostume::CostumeLevelUp(const std::shared_ptr<Costume>& costume) {
  DataManager* data = dataMgr.Get();
  if (!costume || data == nullptr || costumeMgr == nullptr) return;
  // The price is asked for again at the click instead of being read from the button. No price
  // means the top level, and nothing happens.
  const std::optional<int> price = costumeMgr->GetLevelUpPrice(*costume);
  if (!price) return;
  if (data->GetCurrentGem() < *price) {
    if (StageManager* stage = stageMgr.Get()) {
      // The callback holds a reference to the button rather than this screen, and checks it when
      // it runs, since the shop pop-up may outlast the wardrobe.
      engine::Ref<UIMenuButton> close = buttonClose;
      stage->OpenDiaShopPopup(
          [close] {
            if (UIMenuButton* b = close.Get()) b->PlayAction();
          },
          {engine::Ref<engine::GameObject>(&GetGameObject())});
    }
    return;
  }
  if (!costumeMgr->LevelUpCostume(*costume)) return;
  if (costume->isEquip) {
    if (UICostumeListDP* cell = SlotCell(costume->slot)) {
      cell->SetDP(costume, true, CostumeListUI_Type::none);
    }
  }
  RefreshData(costume->isEquip);
}

// Redraws after a level or refund. A worn costume affects the bonus and the slots, an unworn one
// just the grid; the gems are written here because the second path does not go through Rebuild.
void UICostume::RefreshData(bool isEquip) {
  if (DataManager* data = dataMgr.Get()) {
    if (engine::GameObject* dia = Dia.Get()) {
      if (auto* gems = dia->GetComponentInChildren<engine::Text>(true)) {
        gems->SetText(std::to_string(data->GetCurrentGem()));
      }
    }
  }
  if (isEquip) {
    ResetRateData();
  } else if (UICostumeList* list = costumeList.Get()) {
    list->ResetDP(false);
  }
  PopupCostume* info = equipPopup.Get();
  // The info pop-up is filled again only while it is open and has a costume.
  if (info != nullptr && info->costume && info->GetGameObject().ActiveSelf()) {
    info->SetPopupData();
  }
}

void UICostume::RefundLevel(const std::shared_ptr<Costume>& costume, bool isRefresh) {
  if (!costume || costumeMgr == nullptr) return;
  if (!costumeMgr->RefundCostume(*costume)) return;
  // Synthesis and grade-up pass false: they refund as one step of a longer change and redraw at
  // its end.
  if (!isRefresh) return;
  RefreshData(costume->isEquip);
  if (costume->isEquip) {
    if (UICostumeListDP* cell = SlotCell(costume->slot)) {
      cell->SetDP(costume, true, CostumeListUI_Type::none);
    }
  }
  BgPanelSet(Costume_Popup_Type::equip_info, true);
}

// slot has to be the costume's own slot, because the rebuild at the end places it by its table
// row. Putting on what is already worn also works: it is unmarked and then marked again.
void UICostume::EquipCostume(int slot, const std::shared_ptr<Costume>& costume) {
  DataManager* data = dataMgr.Get();
  if (data == nullptr || costumeMgr == nullptr) return;
  if (CharacterCostume* picture = character.Get()) picture->UnEquipUI(slot);
  // Whatever is worn in the slot comes off in the save before the new one is marked.
  if (SaveList<Costume> worn = data->GetUserDataList<Costume>(
          [slot](const Costume& c) { return c.slot == slot && c.isEquip; })) {
    // Clearing the first match is enough as long as a slot holds one worn costume at most, the
    // rule this method keeps by unmarking before it marks.
    if (!worn->empty() && worn->front()) worn->front()->isEquip = false;
  }
  UICostumeListDP* cell = SlotCell(slot);
  if (costume) {
    costume->isEquip = true;
    if (cell != nullptr) {
      cell->GetGameObject().SetActive(true);
      cell->SetDP(costume, true, CostumeListUI_Type::none);
    }
    if (CharacterCostume* picture = character.Get()) {
      picture->SetUICostume(
          costumeMgr->GetCostumeDataByNum(costume->costumeNum, costume->grade, costume->subGrade));
    }
  } else if (cell != nullptr) {
    cell->GetGameObject().SetActive(false);
  }
  BgPanelSet(Costume_Popup_Type::none, false);
  // Comes last, since it reads the isEquip marks set above.
  ResetData();
}

void UICostume::CostumeSynthesize() {
  UICostumeList* list = costumeList.Get();
  if (list == nullptr || !list->synthesizeList || list->synthesizeList->empty() ||
      costumeMgr == nullptr) {
    return;
  }
  // A copy: taking a worn pick off rebuilds the grid, which must not touch the picks.
  std::vector<std::shared_ptr<Costume>> picks = *list->synthesizeList;
  const Costume_Synthesize* rule = costumeMgr->GetSynthesizeData(*picks.front());
  if (rule == nullptr) return;
  // The first pick chooses the rule. A rule with a second material needs three picks, the base and
  // two more; with mtrl_2 at 0 it needs two. Any other number ends here, before levels or worn
  // marks are touched.
  const std::size_t needed = rule->mtrl_2 != 0 ? 3 : 2;
  if (picks.size() != needed) return;
  for (const auto& pick : picks) RefundLevel(pick, false);
  for (const auto& pick : picks) {
    // A worn pick is taken off before it is used up, which also clears its cell and its part on
    // the figure.
    if (pick->isEquip) EquipCostume(pick->slot, nullptr);
  }
  std::shared_ptr<Costume> made = costumeMgr->SynthesizeCostume(list->synthesizeList);
  if (!made) return;
  if (PopupCostume* result = resultPopup.Get()) {
    result->result_type = Costume_Popup_Type::synthesize;
    // The result pop-up gets the local copy, so it can still show the materials after the grid's
    // own list changes.
    result->baseCostumeData = std::make_shared<std::vector<std::shared_ptr<Costume>>>(picks);
  }
  OpenPopup(Costume_Popup_Type::result, made);
}

void UICostume::CostumeGradeUp(const std::shared_ptr<Costume>& costume, int nextGrade) {
  if (!costume || costumeMgr == nullptr) return;
  RefundLevel(costume, false);
  if (PopupCostume* result = resultPopup.Get()) result->preCostume = costume;
  std::shared_ptr<Costume> made = costumeMgr->UpgradeCostume(costume, nextGrade);
  if (!made) {
    // The refund may already have changed the level and the gems, so a failed grade-up still has
    // to redraw them.
    RefreshData(costume->isEquip);
    return;
  }
  // The info pop-up would otherwise go on showing the costume from before the grade-up.
  if (PopupCostume* info = equipPopup.Get()) info->costume = made;
  if (made->isEquip) {
    if (UICostumeListDP* cell = SlotCell(made->slot)) {
      cell->SetDP(made, true, CostumeListUI_Type::none);
    }
  }
  if (PopupCostume* result = resultPopup.Get())
    result->result_type = Costume_Popup_Type::equip_info;
  OpenPopup(Costume_Popup_Type::result, made);
}

void UICostume::SetDrawingOrder(engine::GameObject& object, int order) {
  auto* canvas = object.GetComponent<engine::Canvas>();
  if (canvas == nullptr) canvas = object.AddComponent<engine::Canvas>();
  const engine::Transform* parent = GetTransform().Parent();
  auto* screenCanvas = parent != nullptr
                           ? parent->GetGameObject().GetComponentInParent<engine::Canvas>(true)
                           : nullptr;
  const int base = screenCanvas != nullptr ? screenCanvas->RootCanvas().SortingOrder() : 0;
  canvas->SetOverrideSorting(true);
  // With the root canvas at order 5, the grid's kListOrder of 902 becomes 5 + (902 - 890) = 17,
  // and kListSynthesizeOrder becomes 27.
  canvas->SetSortingOrder(base + (order - kDrawingOrderBase));
}

// The kind's number doubles as its drawing order. Kinds up to refund use the first background and
// return the grid to plain browsing; later ones use the second.
void UICostume::BgPanelSet(Costume_Popup_Type type, bool isActive) {
  const int order = static_cast<int>(type);
  UICostumeList* list = costumeList.Get();
  if (type != Costume_Popup_Type::none && order <= static_cast<int>(Costume_Popup_Type::refund)) {
    if (engine::GameObject* bg = MainBg1.Get()) bg->SetActive(true);
    if (engine::GameObject* bg = MainBg2.Get()) bg->SetActive(false);
    // One step below the pop-up itself, so the backdrop covers the screen but not the pop-up.
    if (engine::GameObject* bg = PanelBg.Get()) SetDrawingOrder(*bg, order - 1);
    if (list != nullptr) {
      list->type = CostumeListUI_Type::none;
      list->ResetDP(true);
      SetDrawingOrder(list->GetGameObject(), kListOrder);
    }
  } else if (order > static_cast<int>(Costume_Popup_Type::refund)) {
    if (engine::GameObject* bg = MainBg1.Get()) bg->SetActive(false);
    if (engine::GameObject* bg = MainBg2.Get()) bg->SetActive(true);
    if (engine::GameObject* bg = PanelBg.Get()) SetDrawingOrder(*bg, order - 1);
    if (type == Costume_Popup_Type::synthesize && list != nullptr) {
      SetDrawingOrder(list->GetGameObject(), kListSynthesizeOrder);
      list->ResetDP(false);
    }
  }
  if (engine::GameObject* bg = PanelBg.Get()) bg->SetActive(isActive);
}

void UICostume::OpenPopupCommon(Costume_Popup_Type type) {
  engine::Services::GetAnalytics().LogEvent("open_popup",
                                            std::string("costume_") + PopupName(type));
}

void UICostume::OpenPopup(Costume_Popup_Type type, const std::shared_ptr<Costume>& costume) {
  OpenPopupCommon(type);
  switch (type) {
    case Costume_Popup_Type::equip_info: {
      PopupCostume* popup = equipPopup.Get();
      if (popup == nullptr) return;
      popup->costume = costume;
      BgPanelSet(type, true);
      popup->SetDrawingOrder(static_cast<int>(type));
      // An open pop-up has to be refilled by hand, with the slots and grid renewed behind it; a
      // hidden one is simply shown.
      if (popup->GetGameObject().ActiveSelf()) {
        ResetData();
        popup->SetPopupData();
      } else {
        popup->GetGameObject().SetActive(true);
      }
      break;
    }
    case Costume_Popup_Type::rate_info:
      BgPanelSet(type, true);
      if (PopupCostume* popup = ratePopup.Get()) {
        popup->SetDrawingOrder(static_cast<int>(type));
        popup->GetGameObject().SetActive(true);
      }
      break;
    case Costume_Popup_Type::result:
      if (PopupCostume* popup = resultPopup.Get()) {
        popup->costumeList = costumeList;
        popup->costume = costume;
        popup->SetDrawingOrder(static_cast<int>(type));
        popup->ReadyToAnimate();
      }
      break;
    default:
      break;
  }
}

void UICostume::OpenPopup(Costume_Popup_Type type, UICostumeList* list) {
  if (type != Costume_Popup_Type::synthesize && type != Costume_Popup_Type::synthesize_info) {
    // The typed empty pointer matters here: a bare nullptr would choose this same overload and
    // recurse without end.
    OpenPopup(type, std::shared_ptr<Costume>());
    return;
  }
  OpenPopupCommon(type);
  PopupCostume* popup =
      type == Costume_Popup_Type::synthesize ? synthesizePopup.Get() : synthesizeInfoPopup.Get();
  if (popup == nullptr) return;
  // Synthesis gets no backdrop, because the grid has to stay open for picking materials; its info
  // page does.
  BgPanelSet(type, type == Costume_Popup_Type::synthesize_info);
  popup->SetDrawingOrder(static_cast<int>(type));
  popup->costumeList = list;
  if (list != nullptr) popup->baseCostumeData = list->synthesizeList;
  if (type == Costume_Popup_Type::synthesize && popup->GetGameObject().ActiveSelf()) {
    popup->SetPopupData();
  } else {
    popup->GetGameObject().SetActive(true);
  }
}

void UICostume::ResetObjects() {
  BgPanelSet(Costume_Popup_Type::none, false);
  if (PopupCostume* popup = equipPopup.Get()) popup->GetGameObject().SetActive(false);
  if (UICostumeList* list = costumeList.Get()) list->ResetDP(false);
}

}  // namespace game
