/*
 * Draws the boost shop anew each time it is shown and keeps the balloon's countdown running.
 * OnEnable loads the texts and calls SetDP, which walks the item rows, makes or refills one cell
 * per sold item and hands the balloon's row to SetBalloon. SetBalloon either arms the start button
 * or runs BalloonTimeTick, which calls SetDP again once the cool-down is over. A cell also calls
 * SetDP after a successful start, so SetDP has to be repeatable. Init must have run before the
 * money and gem counters are redrawn.
 */
#include "ui/shop/UIEfficient.h"

#include <memory>
#include <string>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/Efficient.h"
#include "data/LanguageData.h"
#include "data/SoundManager.h"
#include "economy/AdManager.h"
#include "economy/AddDataManager.h"
#include "engine/Analytics.h"
#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "stage/StageTemplates.h"
#include "tutorial/TutorialManager.h"
#include "ui/common/UIMenuButton.h"
#include "ui/shop/UIEfficientDP.h"

namespace game {
namespace {

// Null is ignored here and in the overload below, so an unset Ref's Get() can be passed straight
// in.
void Show(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

void Show(engine::Component* part, bool shown) {
  if (part != nullptr) part->GetGameObject().SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& value) {
  if (engine::Text* t = label.Get()) t->SetText(value);
}

}  // namespace

// With a period of 5 the counts 0 to 4 give 0, 0.25, 0.5, 0.75 and 1, and count 5 starts again at
// 0.
float UIEfficient::BalloonGauge(int count, int period) {
  // With a period of one every balloon is special.
  if (period <= 1) return 1.0f;
  // The second modulo keeps a negative count in range: -1 with period 5 gives -1, then 4, then 4.
  const int step = ((count % period) + period) % period;
  // Dividing by period - 1 makes the last step exactly 1, which is what SetBalloon tests for. The
  // early return above keeps this divisor from being zero.
  return static_cast<float>(step) / static_cast<float>(period - 1);
}

void UIEfficient::Awake() {
  UITabBase::Awake();
  // Either manager may be null here. SetDP asks again for a missing AddDataManager, and a missing
  // tutorial manager counts as no tutorial running.
  tutorialMgr = TutorialManager::CheckInstance();
  addDataMgr = AddDataManager::CheckInstance();
  if (DataManager* data = dataMgr.Get()) {
    _currentDia = data->GetCurrentGem();
    _currentDollar = *data->GetUserDollarData();
  }
  SetText(dia, std::to_string(_currentDia));
  SetText(dollar, _currentDollar.ToString());
  Init();
}

void UIEfficient::Init() {
  _listDp.clear();
  if (UIMenuButton* close = closeButton.Get()) close->SetCloseUI(&GetGameObject());
  // The button actions hold a Ref and test it on each tap instead of capturing this, so a tap does
  // nothing once the Ref yields no shop.
  engine::Ref<UIEfficient> self(this);
  if (UIMenuButton* info = buttonInfo.Get()) {
    info->SetAction([self] {
      if (UIEfficient* shop = self.Get()) shop->OpenBalloonInfo();
    });
  }
  if (engine::GameObject* box = balloonInfo.Get()) {
    // The box is hidden at this point, so the search has to include inactive objects.
    if (auto* ok = box->GetComponentInChildren<UIMenuButton>(true)) {
      ok->SetAction([self] {
        if (UIEfficient* shop = self.Get()) shop->CloseBalloonInfo();
      });
    }
  }
  // Until this is set UpdateEfficientGoods returns without drawing.
  _isInit = true;
}

void UIEfficient::Start() {
  UITabBase::Start();
}

void UIEfficient::OnEnable() {
  UITabBase::OnEnable();
  LoadStringData();
  if (SoundManager* sound = soundMgr.Get()) sound->PlaySound(CommonSoundType::commonUI);
  SetDP();
  // SetDP ends with the same call, but it returns early without a boost manager or a cell
  // template; the counters are redrawn here in those cases too.
  UpdateEfficientGoods();
  engine::Services::GetAnalytics().LogEvent("open_UI", "efficient");
}

void UIEfficient::LoadStringData() {
  SetText(title, LanguageData::LoadStr("eff_op_title"));
  SetText(subText, LanguageData::LoadStr("eff_op_explain"));
  if (engine::GameObject* info = subInfo.Get()) {
    // The lines are numbered from 1 in the order they are found, so the first reads
    // eff_op_explain_4_1. The order of the labels under subInfo therefore decides which text each
    // one gets.
    int k = 1;
    for (engine::Text* t : info->GetComponentsInChildren<engine::Text>(true)) {
      t->SetText(LanguageData::LoadStr("eff_op_explain_4_" + std::to_string(k++)));
    }
  }
  if (UIMenuButton* b = buttonBalloon.Get()) {
    // The label matches what StartBalloon does: during a running tutorial the balloon starts
    // without an ad.
    const bool scripted = tutorialMgr != nullptr && tutorialMgr->IsRunningTutorial();
    b->SetText(LanguageData::LoadStr(scripted ? "free" : "use"));
  }
  SetText(remainTimeText, LanguageData::LoadStr("remaining_time"));
  SetText(infoTitle, LanguageData::LoadStr("eff_item_4"));
  SetText(infoSubText, LanguageData::LoadStr("eff_op_explain_4_4"));
}

void UIEfficient::UpdateEfficientGoods() {
  if (!_isInit) return;
  DataManager* data = dataMgr.Get();
  if (data == nullptr) return;
  _currentDollar = *data->GetUserDollarData();
  _currentDia = data->GetCurrentGem();
  SetText(dollar, _currentDollar.ToString());
  SetText(dia, std::to_string(_currentDia));
}

void UIEfficient::SetDP() {
  if (addDataMgr == nullptr) addDataMgr = AddDataManager::CheckInstance();
  if (addDataMgr == nullptr) return;
  _listEfficientData = addDataMgr->listEfficientData;
  // Counts the cells drawn, not the rows walked, so skipped rows leave no gap and cell k is found
  // again on the next call.
  std::size_t k = 0;
  for (const Efficient_Data& row : _listEfficientData) {
    // Items up to 3 on tab 1 become cells. Item 4 goes to the balloon section whatever its tab,
    // and other rows are passed over.
    if (row.tab == 1 && row.idx <= kIncomeItem) {
      UIEfficientDP* cell = k < _listDp.size() ? _listDp[k].Get() : nullptr;
      if (cell == nullptr) {
        auto made = engine::Assets::Instantiate<StageTemplates::Builder>(kCellTemplate, GetWorld(),
                                                                         &GetTransform());
        engine::GameObject* go = made ? *made : nullptr;
        cell = go != nullptr ? go->GetComponent<UIEfficientDP>() : nullptr;
        if (cell == nullptr) {
          engine::Log::Error("Boost shop: no cell template {}", kCellTemplate);
          return;
        }
        cell->SetDP(row);
        SetVerticalDP(0, *go, ScrollDirection::TopToBottom, 0, 30);
        // Remembered so that later calls refill this cell instead of making and placing another.
        _listDp.emplace_back(cell);
      } else {
        cell->SetDP(row);
      }
      ++k;
    } else if (row.idx == kBalloonItem) {
      // The walk goes on past the balloon, so that the list is still scrolled to its top and
      // the counters redrawn when the balloon is not shown.
      SetBalloon();
    }
  }
  SetVerticalScroll(0);
  UpdateEfficientGoods();
}

void UIEfficient::SetBalloon() {
  UIMenuButton* b = buttonBalloon.Get();
  DataManager* data = dataMgr.Get();
  if (b == nullptr || data == nullptr) return;
  // Cleared before the state is chosen, so a button that was armed earlier does not keep its start
  // action while the balloon is hidden or cooling down.
  b->ClearAction();
  if (data->GetTutorialStep() < kBalloonStep) {
    Show(balloon.Get(), false);
    return;
  }
  // The panel is built for the list alone and grows here to make room for the balloon section.
  if (engine::GameObject* panel = mainPanel.Get()) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&panel->GetTransform())) {
      rect->SetSizeDelta(kBalloonPanelSize);
    }
  }
  Show(balloon.Get(), true);
  // SetDP runs again after each successful start from a cell; without this stop a second countdown
  // would write to the same labels.
  StopCoroutine(balloonTick);
  balloonTick = {};
  const std::shared_ptr<Efficient> record = data->GetUserEfficientData(kBalloonItem);
  const engine::DateTime now = GetWorld().GetClock().UtcNow();
  Show(coolTime.Get(), false);
  // A record still cooling down grays the button, leaves it without an action and starts the
  // countdown. With no record, or a cool-down that has passed, the button is armed instead.
  if (record && record->coolTime > now) {
    b->SetAllGray(true);
    balloonTick = StartCoroutine(BalloonTimeTick());
  } else {
    if (record) SetText(remainTime, "00m00s");
    b->SetAllGray(false);
    engine::Ref<UIEfficient> self(this);
    b->SetAction([self] {
      if (UIEfficient* shop = self.Get()) shop->StartBalloon();
    });
    b->SetActiveFalse(&GetGameObject());
  }
  // A balloon without a record has an empty gauge and the normal picture.
  const float gauge = record ? BalloonGauge(record->count, data->BalloonPeriod()) : 0.0f;
  const bool special = gauge >= 1.0f;
  if (engine::Image* picture = balloonImg.Get()) {
    Extensions::SetImgSprite(*picture, special ? "UI/Efficient/special" : "UI/Efficient/normal",
                             special);
  }
  if (engine::Image* look = specialBalloon.Get()) {
    if (auto* animator = look->GetGameObject().GetComponent<engine::Animator>()) {
      animator->SetEnabled(special);
    }
  }
  if (engine::Image* fill = specialCount.Get()) fill->SetFillAmount(gauge);
}

void UIEfficient::StartBalloon() {
  DataManager* data = dataMgr.Get();
  const bool scripted = tutorialMgr != nullptr && tutorialMgr->IsRunningTutorial();
  // Captures nothing and looks the manager up when it runs, because it may be called after an ad,
  // when the shop is already hidden.
  auto start = [] {
    if (AddDataManager* boosts = AddDataManager::CheckInstance()) {
      boosts->EfficientStart(kBalloonItem);
    }
  };
  if (scripted || (data != nullptr && data->GetAdSkip())) {
    start();
    return;
  }
  // Without an ad to show nothing starts; the shop closes all the same.
  if (AdManager* ads = AdManager::CheckInstance()) ads->ShowAd(start);
}

void UIEfficient::OpenBalloonInfo() {
  engine::GameObject* box = balloonInfo.Get();
  if (box == nullptr) return;
  const std::vector<engine::Text*> texts = box->GetComponentsInChildren<engine::Text>(true);
  // Texts are addressed by position: the heading must be the first label in the box and the
  // explanation the second.
  if (!texts.empty()) texts[0]->SetText(LanguageData::LoadStr("eff_item_4"));
  if (texts.size() > 1) texts[1]->SetText(LanguageData::LoadStr("eff_op_explain_4_4"));
  if (auto* ok = box->GetComponentInChildren<UIMenuButton>(true)) {
    ok->SetText(LanguageData::LoadStr("check"));
  }
  Show(InfoBg.Get(), true);
  box->SetActive(true);
}

void UIEfficient::CloseBalloonInfo() {
  Show(InfoBg.Get(), false);
  Show(balloonInfo.Get(), false);
}

// Counts two spans one after the other. If remainTime is 5 minutes ahead and coolTime 20, it shows
// the 5 minutes left of the running event first, then the 15 minutes of cool-down that remain. The
// record is fetched again each second, and the routine ends if there is none.
engine::Routine UIEfficient::BalloonTimeTick() {
  while (true) {
    DataManager* data = dataMgr.Get();
    const std::shared_ptr<Efficient> record =
        data != nullptr ? data->GetUserEfficientData(kBalloonItem) : nullptr;
    if (!record) co_return;
    const engine::DateTime now = GetWorld().GetClock().UtcNow();
    // The same test as in SetBalloon, with equality counting as finished, so the redraw below
    // takes the ready branch.
    if (!(record->coolTime > now)) {
      Show(coolTime.Get(), false);
      // Emptied before SetDP, because SetBalloon stops whatever balloonTick holds, and that would
      // be this routine while it is still executing.
      balloonTick = {};
      SetDP();
      co_return;
    }
    const bool running = !(record->remainTime < now);
    SetText(remainTime,
            Extensions::ToTimeString(running ? record->remainTime - now : record->coolTime - now));
    SetText(remainTimeText,
            LanguageData::LoadStr(running ? "remaining_time" : "eff_op_explain_4_5"));
    co_await engine::WaitForSeconds(1);
  }
}

}  // namespace game
