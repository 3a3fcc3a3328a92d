/*
 * Fills the costume grid and runs the choice of costumes for synthesis. `type` decides which
 * costumes ResetDP lists, how it sorts them and which buttons it shows. SetSynthesizeList changes
 * `type` and the shared `synthesizeList`, then asks the parent screen for the synthesis pop-up; it
 * does not redraw the grid itself. Awake has to come before any refresh, because ResetDP returns
 * at once while `costumeMgr` is null.
 */
#include "ui/costume/UICostumeList.h"

#include <algorithm>
#include <tuple>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "economy/CostumeDataManager.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "stage/StageTemplates.h"
#include "tutorial/TutorialManager.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/PopupCostume.h"
#include "ui/costume/UICostume.h"
#include "ui/costume/UICostumeListDP.h"

namespace game {
namespace {

constexpr engine::Vector2 kCellStart{19, -10};
constexpr engine::Vector2 kCellGap{18, 18};
constexpr float kScrollGapX = 12;
constexpr float kScrollGapY = -15;

// Best first: grade, sub-grade and level descending, then the costume number ascending.
bool Ahead(const Costume& a, const Costume& b) {
  // Negated fields turn the ascending tuple comparison into a descending one: grade 5 level 1
  // gives -5, which is less than the -4 of grade 4 level 30, so it goes first whatever the levels.
  return std::make_tuple(-a.grade, -a.subGrade, -a.level, a.costumeNum) <
         std::make_tuple(-b.grade, -b.subGrade, -b.level, b.costumeNum);
}

}  // namespace

void UICostumeList::Awake() {
  UIScrollView::Awake();
  // The setup below runs once; a repeat would drop the cells and picks already held and set the
  // button actions again.
  if (awoken_) return;
  awoken_ = true;
  costumeMgr = CostumeDataManager::getInstance();
  tutorialMgr = TutorialManager::CheckInstance();
  listDP.clear();
  synthesizeList = MakeSaveList<Costume>();
  InitData();
}

void UICostumeList::OnEnable() {
  LoadStringData();
  ResetDP(false);
}

UICostume* UICostumeList::Screen() const {
  return GetGameObject().GetComponentInParent<UICostume>(true);
}

void UICostumeList::OpenSynthesize() {
  if (UICostume* screen = Screen()) screen->OpenPopup(Costume_Popup_Type::synthesize, this);
}

void UICostumeList::InitData() {
  if (costumeMgr != nullptr) costumeMgr->CheckReset();
  if (UIMenuButton* b = buttonSynthesize.Get()) {
    b->SetAction([this] { type = CostumeListUI_Type::synthesize; });
    b->SetAction([this] { OpenSynthesize(); });
  }
  if (UIMenuButton* b = buttonInfo.Get()) {
    b->SetAction([this] {
      if (UICostume* screen = Screen())
        screen->OpenPopup(Costume_Popup_Type::synthesize_info, this);
    });
  }
  if (UIMenuButton* b = buttonMove.Get()) {
    b->SetAction([this] {
      // A press during a slide is ignored, as the handle is cleared only when the slide ends.
      if (!moveCoroutine) MovePanelStart();
    });
  }
}

void UICostumeList::LoadStringData() {
  if (engine::Text* t = title.Get()) t->SetText(LanguageData::LoadStr("my_costume_1"));
}

// Redraws the grid for the current `type`. False for `isRemainPos` puts the content back at its
// origin, true keeps the scroll position. Cells are reused by index, made when too few exist and
// hidden when too many.
void UICostumeList::ResetDP(bool isRemainPos) {
  DataManager* data = dataMgr.Get();
  if (data == nullptr || costumeMgr == nullptr) return;
  engine::ScrollRect* scroll = scrollRect.Get();
  engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  if (!isRemainPos && content != nullptr) content->SetAnchoredPosition({0, 0});
  // Restores the default title first, since the pick mode below replaces it.
  LoadStringData();

  SaveList<Costume> shown;
  const Costume_Synthesize* rule = nullptr;
  // The first pick is the base; its rule decides which costumes may join it.
  std::shared_ptr<Costume> base =
      synthesizeList && !synthesizeList->empty() ? synthesizeList->front() : nullptr;
  switch (type) {
    case CostumeListUI_Type::none:
      shown = data->GetUserDataList<Costume>([](const Costume& c) { return !c.isEquip; });
      break;
    case CostumeListUI_Type::synthesize:
      // Grade 5 is still listed, grade 6 is not. Unlike the plain list, this one keeps equipped
      // costumes.
      shown = data->GetUserDataList<Costume>([](const Costume& c) { return c.grade < 6; });
      break;
    case CostumeListUI_Type::synthesize_pick:
      if (engine::Text* t = title.Get())
        t->SetText(LanguageData::LoadStr("synthesize_possible_cos"));
      rule = base ? costumeMgr->GetSynthesizeData(*base) : nullptr;
      // Picks without a base or a base without a rule list nothing to pick from.
      if (rule != nullptr) {
        const Costume b = *base;
        const Costume_Synthesize r = *rule;
        // Grade, sub-grade and slot must all match. With `condition` 0 the costume number must
        // equal the base's too; with any other value, any number in that slot will do.
        shown = data->GetUserDataList<Costume>([b, r](const Costume& c) {
          return c.grade == r.mtrl_1 && c.subGrade == r.mtrl_sub && c.slot == b.slot &&
                 (r.condition != 0 || c.costumeNum == b.costumeNum);
        });
      }
      break;
  }
  std::vector<std::shared_ptr<Costume>> costumes;
  if (shown) {
    for (const auto& c : *shown) {
      if (c) costumes.push_back(c);
    }
  }
  const bool plain = type == CostumeListUI_Type::none;
  std::stable_sort(costumes.begin(), costumes.end(),
                   [plain](const std::shared_ptr<Costume>& a, const std::shared_ptr<Costume>& b) {
                     // The flag outranks Ahead: a flagged grade 2 costume comes before an
                     // unflagged grade 5 one. The plain list uses a different flag from the two
                     // synthesis modes.
                     const bool fa = plain ? a->isCheck : a->isSynthesizable;
                     const bool fb = plain ? b->isCheck : b->isSynthesizable;
                     if (fa != fb) return fa;
                     return Ahead(*a, *b);
                   });

  // Worked out afresh from the listed costumes on each refresh; it drives the dot on the synthesis
  // button below.
  isSynthesizable = false;
  std::size_t k = 0;
  for (; k < costumes.size(); ++k) {
    const std::shared_ptr<Costume>& c = costumes[k];
    if (c->isSynthesizable) isSynthesizable = true;
    if (k < listDP.size() && listDP[k]) {
      listDP[k]->GetGameObject().SetActive(true);
      listDP[k]->SetDP(c, true, type);
      continue;
    }
    // Made outside the content: placing a cell counts the cells shown in it.
    auto made = engine::Assets::Instantiate<StageTemplates::Builder>(kCellTemplate, GetWorld(),
                                                                     &GetTransform());
    engine::GameObject* cell = made ? *made : nullptr;
    UICostumeListDP* dp = cell != nullptr ? cell->GetComponent<UICostumeListDP>() : nullptr;
    if (dp == nullptr) {
      engine::Log::Error("Costume list: no cell template {}", kCellTemplate);
      // `k` then counts only the cells filled so far, so the steps below still hold for a partly
      // filled grid.
      break;
    }
    dp->SetDP(c, true, type);
    SetVerticalHorizonDP(*cell, kColumns, ScrollDirection::TopToBottom, kCellStart, kCellGap);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&cell->GetTransform())) {
      Extensions::SetPivot(*rect, {0.5f, 0.5f}, true);
    }
    listDP.emplace_back(dp);
  }
  // With 12 cells and 9 costumes, `k` is 9 and cells 9 to 11 are hidden, kept for a later, longer
  // list.
  for (std::size_t i = k; i < listDP.size(); ++i) {
    if (UICostumeListDP* cell = listDP[i].Get()) cell->GetGameObject().SetActive(false);
  }
  SetVerticalHorizonScroll(kColumns, kScrollGapX, kScrollGapY);

  if (UIMenuButton* b = buttonSynthesize.Get()) {
    b->GetGameObject().SetActive(plain);
    if (plain) {
      if (auto* dot =
              Extensions::GetComponentInOnlyChildren<engine::Image>(b->GetTransform(), true)) {
        dot->GetGameObject().SetActive(isSynthesizable);
      }
    }
  }
  if (UIMenuButton* b = buttonInfo.Get()) b->GetGameObject().SetActive(!plain);

  // `k > 0` ensures that `front()` exists and that the first cell was filled in this pass, not
  // left over and hidden.
  if (data->GetTutorialStep() == kTutorialStep && k > 0 && tutorialMgr != nullptr) {
    if (UICostumeListDP* first = listDP.front().Get()) {
      tutorialMgr->targets[kTutorialSlot] = &first->GetTransform();
    }
  }
}

// Toggles a costume in the picks, whose first entry is the base. Each path past the null check
// ends by opening the synthesis pop-up, even when the picks stay as they were.
void UICostumeList::SetSynthesizeList(const std::shared_ptr<Costume>& costume) {
  if (!costume || costumeMgr == nullptr) return;
  if (!synthesizeList) synthesizeList = MakeSaveList<Costume>();
  type = CostumeListUI_Type::synthesize_pick;
  const Costume_Synthesize* rule = costumeMgr->GetSynthesizeData(*costume);
  std::vector<std::shared_ptr<Costume>>& picks = *synthesizeList;
  if (picks.empty() && rule == nullptr) {
    // Nothing can be made from this costume: the choice of a base stays open.
    type = CostumeListUI_Type::synthesize;
    OpenSynthesize();
    return;
  }
  // Once a base exists its rule counts, not that of the costume passed in. With no picks, `rule`
  // can't be null here because of the return above.
  const int m = picks.empty() ? rule->mtrl_2 : [&] {
    const Costume_Synthesize* baseRule = costumeMgr->GetSynthesizeData(*picks.front());
    return baseRule != nullptr ? baseRule->mtrl_2 : 0;
  }();
  // Compares pointers, so two costumes with equal stats remain separate picks.
  auto at = std::find(picks.begin(), picks.end(), costume);
  if (!picks.empty() && at != picks.end()) {
    costume->isCheck = false;
    if (at != picks.begin()) {
      picks.erase(at);
    } else {
      // Without the base the other picks have no rule to follow, so all go. From A, B, C, choosing
      // B again leaves A, C; choosing A again leaves none.
      for (const auto& pick : picks) pick->isCheck = false;
      picks.clear();
    }
    if (picks.empty()) type = CostumeListUI_Type::synthesize;
    OpenSynthesize();
    return;
  }
  // The limit includes the base: with `mtrl_2` 0, A and B fill the list and a new C is not added.
  const std::size_t full = m != 0 ? 3 : 2;
  if (!picks.empty() && picks.size() >= full) {
    OpenSynthesize();
    return;
  }
  costume->isCheck = true;
  picks.push_back(costume);
  OpenSynthesize();
}

void UICostumeList::MovePanelStart() {
  moveCoroutine = StartCoroutine(MovePanel());
}

engine::Routine UICostumeList::MovePanel() {
  auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
  if (rect == nullptr) {
    moveCoroutine = {};
    co_return;
  }
  const engine::Vector2 origin = rect->AnchoredPosition();
  const engine::Vector2 target = isBottom ? engine::Vector2{0, 0} : engine::Vector2{0, kLowered};
  float elapsed = 0;
  while (elapsed < kMoveSeconds) {
    elapsed += static_cast<float>(GetWorld().GetClock().DeltaTime());
    // The cap at 1 stops a long last frame from carrying the panel past its target.
    rect->SetAnchoredPosition(origin + (target - origin) * std::min(elapsed / kMoveSeconds, 1.0f));
    co_await engine::NextFrame{};
  }
  // Lands exactly on the target before `isBottom` flips, so the next slide goes the other way.
  rect->SetAnchoredPosition(target);
  isBottom = !isBottom;
  if (UIMenuButton* b = buttonMove.Get()) {
    // A y scale of -1 turns the button upside down while the panel is lowered.
    b->GetTransform().SetLocalScale(isBottom ? engine::Vector3{1, -1, 1}
                                             : engine::Vector3{1, 1, 1});
  }
  // Lets the move button start the next slide.
  moveCoroutine = {};
}

}  // namespace game
