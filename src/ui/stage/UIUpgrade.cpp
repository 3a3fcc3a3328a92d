#include "ui/stage/UIUpgrade.h"

#include <string>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/SoundManager.h"
#include "data/Stage_Data.h"
#include "engine/Analytics.h"
#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "stage/StageTemplates.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIMain.h"
#include "ui/common/UIMenuButton.h"
#include "ui/stage/UIUpgradeDP.h"

namespace game {

UIUpgrade::UIUpgrade() {
  scrollDirection = ScrollDirection::TopToBottom;
  direction = MoveDirection::Bottom;
}

void UIUpgrade::Awake() {
  UIScrollView::Awake();
  orderMgr = OrderManager::CheckInstance();
  tutorialMgr = TutorialManager::CheckInstance();
  if (DataManager* data = dataMgr.Get()) {
    _stageData = data->GetCurrentStageData();
    _currentDollar = *data->GetUserDollarData();
  }
  if (orderMgr != nullptr) _listUpgradeData = orderMgr->listUpgradeData;
  if (auto* close = Extensions::GetComponentInOnlyChildren<UIMenuButton>(GetTransform())) {
    close->SetCloseUI(&GetGameObject());
  }
  SetDP();
}

void UIUpgrade::Start() {
  UIScrollView::Start();
  if (UIMenuButton* close = closeButton.Get()) close->SetCloseUI(&GetGameObject());
}

void UIUpgrade::Update() {
  UIScrollView::Update();
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  if (tutorialMgr != nullptr && tutorialMgr->IsRunningTutorial()) return;
  if (SoundManager* sound = soundMgr.Get()) sound->PlaySound(ButtonSoundType::buttonClose);
  GetGameObject().SetActive(false);
}

void UIUpgrade::OnEnable() {
  if (engine::Text* t = title.Get()) t->SetText(LanguageData::LoadStr("upgrade"));
  if (SoundManager* sound = soundMgr.Get()) sound->PlaySound(CommonSoundType::commonUI);
  if (_isInit) {
    ReSetScroll(ScrollDirection::TopToBottom, 0);
    ResetDP();
  }
  engine::Services::GetAnalytics().LogEvent("open_UI", "upgrade");
}

void UIUpgrade::SetDP() {
  _listDp.clear();
  engine::ScrollRect* scroll = scrollRect.Get();
  engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  if (!_listUpgradeData || content == nullptr) return;
  DataManager* data = dataMgr.Get();
  const int step = data != nullptr ? data->GetTutorialStep() : 0;
  const bool scripted = tutorialMgr != nullptr && tutorialMgr->IsRunningTutorial();
  for (std::size_t i = 0; i < _listUpgradeData->size() && i < kMaxCells; ++i) {
    const std::shared_ptr<Upgrade_Data>& row = (*_listUpgradeData)[i];
    if (!row) continue;
    // The tutorial's first upgrade is free; the shared row carries it into the save.
    if (i == 0 && scripted && step == 2) row->price = std::make_shared<CustomNumeric>();
    // Made outside the list: placing a cell counts the rows already in it.
    auto made = engine::Assets::Instantiate<StageTemplates::Builder>(kCellTemplate, GetWorld(),
                                                                     &GetTransform());
    engine::GameObject* cell = made ? *made : nullptr;
    UIUpgradeDP* dp = cell != nullptr ? cell->GetComponent<UIUpgradeDP>() : nullptr;
    if (dp == nullptr) {
      engine::Log::Error("Upgrade list: no cell template {}", kCellTemplate);
      return;
    }
    dp->SetDP(row);
    if (i == 0 && step == 2 && tutorialMgr != nullptr) {
      if (UIMenuButton* b = dp->button.Get()) {
        tutorialMgr->targets[OrderManager::kUpgradeButtonSlot] = &b->GetTransform();
      }
    }
    SetVerticalDP(*cell, ScrollDirection::TopToBottom, 0, 10);
    _listDp.emplace_back(dp);
  }
  SetVerticalScroll(0);
  _isInit = true;
}

UIUpgradeDP* UIUpgrade::QuickRow() const {
  engine::GameObject* panel = fastPanel.Get();
  return panel != nullptr ? panel->GetComponentInChildren<UIUpgradeDP>(true) : nullptr;
}

void UIUpgrade::TutorialTrigger(int bought, int step) {
  const int stageNum = _stageData != nullptr ? _stageData->stage_num : 0;
  auto play = [this](int s) {
    if (tutorialMgr != nullptr) tutorialMgr->PlayStep(s);
  };
  if (bought == 3 && step == 7 && stageNum == 3) play(7);
  if (bought == 3 && step == 5 && stageNum == 2) play(5);
  if (bought == 6 && step == 8) {
    UIMain* hud = nullptr;
    if (engine::Transform* parent = GetTransform().Parent()) {
      hud = parent->GetGameObject().GetComponentInChildren<UIMain>(true);
    }
    // The HUD builder keeps its screens beside the HUD rather than under one parent with it;
    // without the stage's own HUD the roaming reward that step 8 waits for would never start.
    if (hud == nullptr && stageMgr.Get() != nullptr) hud = stageMgr->GetMainUI();
    if (hud != nullptr) hud->AdRewardStart(true);
  }
  if (bought == 9 && step == 8) play(8);
  if (bought == 10 && step == 11 && stageNum == 4) play(11);
  if (bought == 18 && step == 12 && stageNum == 4) play(12);
  if (bought == 15 && (step == 15 || step == 16) && stageNum == 6) play(step);
  if (bought == 20 && step == 18 && stageNum == 7) play(18);
}

void UIUpgrade::ResetDP() {
  DataManager* data = dataMgr.Get();
  if (data == nullptr || !_listUpgradeData) return;
  const int step = data->GetTutorialStep();
  if (engine::ScrollRect* scroll = scrollRect.Get()) {
    if (engine::RectTransform* content = scroll->Content())
      _contentPos = content->AnchoredPosition();
  }
  _currentDia = data->GetCurrentGem();
  _currentDollar = *data->GetUserDollarData();
  if (engine::Text* t = dia.Get()) t->SetText(std::to_string(_currentDia));
  if (engine::Text* t = dollar.Get()) t->SetText(_currentDollar.ToString());

  const int stageNum = _stageData != nullptr ? _stageData->stage_num : 0;
  std::size_t index = 0;
  int n = 0;
  for (const std::shared_ptr<Upgrade_Data>& row : *_listUpgradeData) {
    if (index >= _listDp.size()) break;
    if (!row) continue;
    ++n;
    if (row->isActive) {
      TutorialTrigger(n - static_cast<int>(index), step);
      continue;
    }
    UIUpgradeDP* cell = _listDp[index].Get();
    if (cell == nullptr) break;
    cell->GetGameObject().SetActive(true);
    cell->SetDP(row);
    if (index == 0 && n >= 2 && stageNum >= kQuickStage && fastPanel && step >= kQuickStep) {
      const CustomNumeric listed = row->price ? *row->price : CustomNumeric();
      StageManager* stage = StageManager::CheckInstance();
      if (_currentDollar < listed) {
        if (stage == nullptr || !stage->GetAllFoodNormalPrice()) {
          fastPanel->SetActive(false);
        } else if (UIUpgradeDP* quick = QuickRow()) {
          quick->SetQuickDP(row);
          StartCoroutine(OpenQuickDP());
        }
      } else {
        fastPanel->SetActive(false);
      }
    }
    ++index;
  }
  if (index == 0) {
    if (engine::GameObject* quick = fastPanel.Get()) quick->SetActive(false);
    if (engine::GameObject* panel = pn.Get()) {
      if (auto* rect = dynamic_cast<engine::RectTransform*>(&panel->GetTransform())) {
        rect->SetSizeDelta(kDoneSize);
      }
    }
    if (engine::GameObject* done = doneImg.Get()) {
      done->SetActive(true);
      if (auto* animator = done->GetComponentInChildren<engine::Animator>(true)) {
        animator->SetBool("smile", true);
      }
      if (auto* label = done->GetComponentInChildren<engine::Text>(true)) {
        label->SetText(LanguageData::LoadStr("all_upgrade"));
      }
    }
  }
  for (std::size_t i = _listDp.size(); i > index; --i) {
    if (UIUpgradeDP* cell = _listDp[i - 1].Get()) cell->GetGameObject().SetActive(false);
  }
  ReSetScroll(_contentPos, true);
}

void UIUpgrade::UpdateOperationDP() {
  if (!_isInit || !_listUpgradeData) return;
  DataManager* data = dataMgr.Get();
  if (data == nullptr) return;
  _currentDollar = *data->GetUserDollarData();
  if (engine::Text* t = dollar.Get()) t->SetText(_currentDollar.ToString());
  std::size_t index = 0;
  for (const std::shared_ptr<Upgrade_Data>& row : *_listUpgradeData) {
    if (index >= _listDp.size()) break;
    if (!row || row->isActive) continue;
    UIUpgradeDP* cell = _listDp[index++].Get();
    if (cell == nullptr || !cell->UpdateButtonEnable(UIUpgradeDP::RowCost(*row))) break;
  }
}

engine::Routine UIUpgrade::OpenQuickDP() {
  engine::GameObject* panel = fastPanel.Get();
  if (panel == nullptr || panel->ActiveSelf()) co_return;
  co_await engine::WaitForNormalizedTime(
      engine::Ref<engine::Animator>(GetComponent<engine::Animator>()), kQuickRevealTime);
  if (engine::GameObject* shown = fastPanel.Get()) shown->SetActive(true);
}

}  // namespace game
