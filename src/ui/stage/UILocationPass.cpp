/*
 * Keeps the list of locations that have a pass, refills it at each showing and opens the track of
 * one location on request. InitData, run from Awake, reads the pass table and wires the two ways
 * to close. OnEnable and Update both go through Refresh, which notes how many saved passes are
 * premium and fills the cells. Update compares that note with the present count each frame, so a
 * purchase that lands while the list is open redraws the cells and the map's pass button.
 */
#include "ui/stage/UILocationPass.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "economy/AddDataManager.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "stage/StageTemplates.h"
#include "tutorial/TutorialManager.h"
#include "ui/common/UIMenuButton.h"
#include "ui/stage/UIInnerPass.h"
#include "ui/stage/UIInnerPassDP.h"
#include "ui/stage/UILocationPassDP.h"
#include "ui/stage/UIStage.h"

namespace game {

void UILocationPass::Awake() {
  UIScrollView::Awake();
  addDataMgr = AddDataManager::CheckInstance();
  InitData();
}

void UILocationPass::InitData() {
  if (AddDataManager* add = addDataMgr.Get()) listPassData = add->GetPassData({});
  listPassDP.clear();
  // The action holds a Ref to the backdrop rather than this. Refresh switches the backdrop on
  // again at the next showing.
  engine::Ref<UIMenuButton> back = bg;
  auto hideBack = [back] {
    if (UIMenuButton* b = back.Get()) b->GetGameObject().SetActive(false);
  };
  if (UIMenuButton* close = buttonClose.Get()) {
    close->SetCloseUI(&GetGameObject());
    close->SetAction(hideBack);
  }
  if (UIMenuButton* b = bg.Get()) {
    b->SetCloseUI(&GetGameObject());
    b->SetAction(hideBack);
  }
  // Until this is set, OnEnable and Update do no more than their base calls.
  init_ = true;
}

void UILocationPass::OnEnable() {
  UIScrollView::OnEnable();
  if (init_) Refresh();
}

void UILocationPass::OnDisable() {
  // The track lies inside the list: shutting the list shuts it too, so the next opening
  // starts at the list.
  if (UIInnerPass* track = innerPass.Get()) track->GetGameObject().SetActive(false);
}

void UILocationPass::Update() {
  UIScrollView::Update();
  if (!init_ || PremiumCount() == premiumSeen_) return;
  // Refresh stores the new count in premiumSeen_, so this branch runs once for each change and not
  // in every frame.
  Refresh();
  if (auto* map = GetGameObject().GetComponentInParent<UIStage>(true)) map->UpdatePassButton();
}

// A missing manager, user or pass list counts as 0, and null entries in the list are passed over.
int UILocationPass::PremiumCount() const {
  const DataManager* data = DataManager::CheckInstance();
  if (data == nullptr || !data->all_data.user || !data->all_data.user->listPass) return 0;
  const auto& passes = *data->all_data.user->listPass;
  return static_cast<int>(std::count_if(passes.begin(), passes.end(),
                                        [](const auto& pass) { return pass && pass->isPremium; }));
}

void UILocationPass::Refresh() {
  premiumSeen_ = PremiumCount();
  if (engine::Text* t = title.Get()) t->SetText(LanguageData::LoadStr("local_pass"));
  SetDP();
  TutorialScrollCheck();
  if (UIMenuButton* b = bg.Get()) b->GetGameObject().SetActive(true);
}

void UILocationPass::SetDP() {
  DataManager* data = DataManager::CheckInstance();
  if (data == nullptr) return;
  // One cell a location, by its first row, in the order the table names them.
  std::vector<Pass_Data> locations;
  // Rows with local_num 1, 1, 2, 1 leave two entries, for 1 and 2, so the table need not be
  // grouped by location.
  for (const Pass_Data& row : listPassData) {
    const bool seen = std::any_of(locations.begin(), locations.end(), [&row](const Pass_Data& l) {
      return l.local_num == row.local_num;
    });
    if (!seen) locations.push_back(row);
  }
  const int currentLocation = data->location;
  for (std::size_t i = 0; i < locations.size(); ++i) {
    // Cells from an earlier showing are refilled in place. A cell that is gone is skipped but
    // keeps its slot, so index i still stands for the same location.
    if (i < listPassDP.size()) {
      if (UILocationPassDP* cell = listPassDP[i].Get()) cell->SetDP(locations[i], currentLocation);
      continue;
    }
    // Made outside the list: placing a cell counts the rows already in it.
    auto made = engine::Assets::Instantiate<StageTemplates::Builder>(kCellTemplate, GetWorld(),
                                                                     &GetTransform());
    engine::GameObject* object = made ? *made : nullptr;
    UILocationPassDP* cell = object != nullptr ? object->GetComponent<UILocationPassDP>() : nullptr;
    if (cell == nullptr) {
      engine::Log::Error("Location pass: no cell template {}", kCellTemplate);
      // Leaves the whole fill: the scroll reset and the tutorial target below are skipped too,
      // while cells already made stay in the list.
      return;
    }
    cell->list = this;
    cell->SetDP(locations[i], currentLocation);
    SetVerticalDP(*object, ScrollDirection::TopToBottom, 0, kCellGap);
    listPassDP.emplace_back(cell);
  }
  SetVerticalScroll(0);
  // Set again at each fill during this step, once the first cell is sure to exist.
  if (data->GetTutorialStep() != kTutorialStep || listPassDP.empty()) return;
  TutorialManager* tutorial = TutorialManager::CheckInstance();
  UILocationPassDP* first = listPassDP.front().Get();
  if (tutorial != nullptr && first != nullptr && first->mainBg.Get() != nullptr) {
    tutorial->targets[kFirstRowSlot] = &first->mainBg->GetTransform();
  }
}

void UILocationPass::OpenInnerPass(int locationNum) {
  if (UIInnerPass* track = innerPass.Get()) track->InitData(locationNum);
}

engine::Transform* UILocationPass::TutorialTrack() const {
  UIInnerPass* track = innerPass.Get();
  return track != nullptr ? &track->GetTransform() : nullptr;
}

// Gives null while the track has no rows or its first row has no free button, so callers must test
// the result.
engine::Transform* UILocationPass::TutorialFirstClaim() const {
  UIInnerPass* track = innerPass.Get();
  if (track == nullptr || track->listInnerPassDP.empty()) return nullptr;
  UIInnerPassDP* row = track->listInnerPassDP.front().Get();
  UIMenuButton* free = row != nullptr ? row->btnFreeGet.Get() : nullptr;
  return free != nullptr ? &free->GetTransform() : nullptr;
}

// The popup is built hidden along with the track, so a result other than null does not mean that a
// claim's result is on screen.
engine::Transform* UILocationPass::TutorialResult() const {
  UIInnerPass* track = innerPass.Get();
  engine::GameObject* popup = track != nullptr ? track->rewardPopup.Get() : nullptr;
  return popup != nullptr ? &popup->GetTransform() : nullptr;
}

}  // namespace game
