/*
 * Fills the toy screen and keeps its cells current. Each showing passes through OnEnable, which
 * builds the cells with SetDP until that has once run to its end and afterwards only refills them
 * with ResetDP. Both copy the toy rows from the add-data manager, and a cell belongs to the row
 * with the same index. On the two toy steps of the tutorial they also hand the manager the nodes
 * to highlight.
 */
#include "ui/shop/UIManagement.h"

#include <string>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/SoundManager.h"
#include "economy/AddDataManager.h"
#include "engine/Analytics.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ScrollRect.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "stage/StageTemplates.h"
#include "tutorial/TutorialManager.h"
#include "ui/common/UIMenuButton.h"
#include "ui/shop/UIManagementDP.h"

namespace game {

UIManagement::UIManagement() {
  scrollDirection = ScrollDirection::TopToBottom;
  direction = MoveDirection::Bottom;
}

void UIManagement::Awake() {
  UIScrollView::Awake();
  addDataMgr = AddDataManager::CheckInstance();
  // Found by search here, while Start wires the button held in closeButton; both are told to close
  // this object.
  if (auto* close = Extensions::GetComponentInOnlyChildren<UIMenuButton>(GetTransform())) {
    close->SetCloseUI(&GetGameObject());
  }
}

void UIManagement::Start() {
  UIScrollView::Start();
  if (UIMenuButton* close = closeButton.Get()) close->SetCloseUI(&GetGameObject());
}

void UIManagement::Update() {
  UIScrollView::Update();
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  // While a tutorial runs the key is ignored, so the player cannot leave the screen in the middle
  // of a step. No tutorial manager counts as no tutorial.
  const TutorialManager* tutorial = TutorialManager::CheckInstance();
  if (tutorial != nullptr && tutorial->IsRunningTutorial()) return;
  if (SoundManager* sound = soundMgr.Get()) sound->PlaySound(ButtonSoundType::buttonClose);
  GetGameObject().SetActive(false);
}

void UIManagement::OnEnable() {
  if (engine::Text* t = title.Get()) t->SetText(LanguageData::LoadStr("toy"));
  if (SoundManager* sound = soundMgr.Get()) sound->PlaySound(CommonSoundType::commonUI);
  // Set only at the end of SetDP, so a build that gave up early does not count as done.
  if (_isInit) {
    ResetDP();
  } else {
    SetDP();
  }
  engine::Services::GetAnalytics().LogEvent("open_UI", "toy");
}

// Shows 0 when there is no data manager.
void UIManagement::ShowGems() {
  DataManager* data = dataMgr.Get();
  _currentDia = data != nullptr ? data->GetCurrentGem() : 0;
  if (engine::Text* t = dia.Get()) t->SetText(std::to_string(_currentDia));
}

// The slot is used as the index as it stands, so the manager's targets must hold it; the highest
// one passed here is kFirstCellSlot, 16.
void UIManagement::SetTutorialSlot(int slot, engine::Transform* target) const {
  if (TutorialManager* tutorial = TutorialManager::CheckInstance()) {
    tutorial->targets[static_cast<std::size_t>(slot)] = target;
  }
}

// Reads the second entry of listDP, so it has to run after the cells are made. With fewer than two
// cells, or on another step, the slot keeps what it had.
void UIManagement::SecondToySlot(int step) const {
  const TutorialManager* tutorial = TutorialManager::CheckInstance();
  if (step != kSecondToyStep || tutorial == nullptr || !tutorial->IsRunningTutorial()) return;
  if (listDP.size() < 2 || !listDP[1]) return;
  if (UIMenuButton* b = listDP[1]->button.Get())
    SetTutorialSlot(kSecondBuySlot, &b->GetTransform());
}

void UIManagement::SetDP() {
  // Looked up again in case Awake found no manager.
  if (addDataMgr == nullptr) addDataMgr = AddDataManager::CheckInstance();
  engine::ScrollRect* scroll = scrollRect.Get();
  // Nothing has been made yet at this point, so the next showing simply tries again.
  if (addDataMgr == nullptr || scroll == nullptr || scroll->Content() == nullptr) return;
  ShowGems();
  listToyBase = addDataMgr->listToyBase;
  const DataManager* data = dataMgr.Get();
  // Without data the step is 0, which matches neither toy step, so no slot is touched.
  const int step = data != nullptr ? data->GetTutorialStep() : 0;
  for (std::size_t i = 0; i < listToyBase.size(); ++i) {
    // Made outside the list: placing a cell counts the rows already in it.
    auto made = engine::Assets::Instantiate<StageTemplates::Builder>(kCellTemplate, GetWorld(),
                                                                     &GetTransform());
    engine::GameObject* cell = made ? *made : nullptr;
    UIManagementDP* dp = cell != nullptr ? cell->GetComponent<UIManagementDP>() : nullptr;
    if (dp == nullptr) {
      engine::Log::Error("Toy screen: no cell template {}", kCellTemplate);
      return;
    }
    dp->SetDP(listToyBase[i]);
    SetVerticalDP(*cell, ScrollDirection::TopToBottom, 0, 10);
    // Added in row order, because both ResetDP methods pair cells and rows by index.
    listDP.emplace_back(dp);
    if (i == 0 && step == kFirstToyStep) {
      if (UIMenuButton* b = dp->button.Get()) SetTutorialSlot(kBuySlot, &b->GetTransform());
      SetTutorialSlot(kFirstCellSlot, &cell->GetTransform());
    }
    if (i == 1 && step == kSecondToyStep) SetTutorialSlot(kSecondCellSlot, &cell->GetTransform());
  }
  SetVerticalScroll(0);
  SecondToySlot(step);
  _isInit = true;
}

void UIManagement::ResetDP() {
  if (addDataMgr == nullptr) return;
  ShowGems();
  listToyBase = addDataMgr->listToyBase;
  const DataManager* data = dataMgr.Get();
  const int step = data != nullptr ? data->GetTutorialStep() : 0;
  // Stops at the shorter list: with 9 rows and 8 cells, 8 cells are refilled and the ninth row
  // gets none.
  for (std::size_t i = 0; i < listToyBase.size() && i < listDP.size(); ++i) {
    UIManagementDP* dp = listDP[i].Get();
    if (dp == nullptr) continue;
    dp->SetDP(listToyBase[i]);
    if (i == 0 && step == kFirstToyStep) {
      if (UIMenuButton* b = dp->button.Get()) SetTutorialSlot(kBuySlot, &b->GetTransform());
    }
  }
  SecondToySlot(step);
}

// Passes on listToyBase as it stands, without copying the manager's rows anew or setting tutorial
// slots.
void UIManagement::ResetDP(int /*focus*/) {
  ShowGems();
  for (std::size_t i = 0; i < listToyBase.size() && i < listDP.size(); ++i) {
    if (UIManagementDP* dp = listDP[i].Get()) dp->SetDP(listToyBase[i]);
  }
  if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->SetVertical(true);
}

}  // namespace game
