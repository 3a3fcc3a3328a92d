// The HUD's one-second routines: the ad income boost, the running-boost list, the help
// button's timer and the special reward gauge.
#include <fmt/format.h>

#include <array>
#include <string>

#include "core/Extensions.h"
#include "data/AdBoostData.h"
#include "data/DataManager.h"
#include "data/Efficient.h"
#include "data/Help_Character.h"
#include "data/SpecialRewardData.h"
#include "economy/AddDataManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "stage/StageManager.h"
#include "ui/UIMain.h"
#include "ui/common/UIMenuButton.h"
#include "ui/special/UISpecialReward.h"

namespace game {
namespace {

// The boost items the HUD lists, in this order; item 3 pays at once and never runs.
constexpr std::array<int, 3> kListedBoosts{1, 2, 4};

// The fold arrow's turn, in degrees about the axis facing the viewer.
constexpr float kNoTurn = 0;
constexpr float kHalfTurn = 180;

void SetShown(const engine::Component* part, bool shown) {
  if (part != nullptr) part->GetGameObject().SetActive(shown);
}

}  // namespace

void UIMain::StartAdBoost() {
  engine::Ref<UIMain> self(this);
  OfferAd(boostOffer_, TutorialRunning() || AdSkip(), [self] {
    if (UIMain* hud = self.Get()) {
      hud->BoostAction();
      EndOffer(hud->boostOffer_);
    }
  });
}

void UIMain::BoostAction() {
  DataManager* data = dataMgr.Get();
  if (data == nullptr) return;
  data->SetUserAdData<AdBoostData>(nullptr, false);
  StopCoroutine(boostCoroutine);
  boostCoroutine = StartCoroutine(SetBoostTime());
}

engine::Routine UIMain::SetBoostTime() {
  DataManager* data = dataMgr.Get();
  std::shared_ptr<AdBoostData> record = data ? data->GetUserAdData<AdBoostData>() : nullptr;
  if (!record) co_return;
  if (AdSkip()) {
    SetBoostInfinite();
    co_return;
  }
  SetShown(BoostAd.Get(), false);
  SetShown(BoostRemainT.Get(), true);
  if (engine::Text* total = priceM.Get()) {
    total->SetText("x" + fmt::format("{}", stageMgr ? stageMgr->GetTotalBoost() : 1.0f));
    total->GetGameObject().SetActive(true);
  }
  // The boost pays up to and including its end time, so the countdown ends after it: ended
  // at its very end, the total would still count it and keep the multiplier shown.
  while (!(record->endTime < Now())) {
    const engine::TimeSpan left = record->endTime - Now();
    if (engine::Text* remain = BoostRemainT.Get()) remain->SetText(Extensions::ToTimeString(left));
    co_await engine::WaitForSeconds(1);
  }
  SetShown(BoostAd.Get(), true);
  SetShown(BoostRemainT.Get(), false);
  // Only a plain 1 hides the label: a base multiplier of 1.5 stays shown.
  if (engine::Text* total = priceM.Get()) {
    const float m = stageMgr ? stageMgr->GetTotalBoost() : 1.0f;
    if (!(m > 1)) total->GetGameObject().SetActive(false);
  }
  boostCoroutine = {};
}

void UIMain::SetBoostInfinite() {
  UIMenuButton* boost = Boost.Get();
  if (boost == nullptr || !boost->Enabled()) return;
  StopCoroutine(boostCoroutine);
  boostCoroutine = {};
  boost->SetEnabled(false);
  SetShown(BoostRemainT.Get(), false);
  engine::Image* mark = BoostAd.Get();
  if (mark == nullptr) return;
  mark->GetGameObject().SetActive(true);
  if (mark->GetTransform().ChildCount() > 0) {
    mark->GetTransform().GetChild(0)->GetGameObject().SetActive(false);
  }
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&mark->GetTransform())) {
    rect->SetAnchoredPosition({0, -15});
  }
  Extensions::SetImgSprite(*mark, "UI/main_infinity", 1.2f);
}

void UIMain::PlayBoostAlert() {
  engine::Animator* alert = AdBoostAlert.Get();
  if (alert == nullptr) return;
  const engine::DateTime now = Now();
  if ((now - lastAdBoostAlertTime).TotalSeconds() < kBoostAlertSeconds) return;
  alert->Play("AdBoostAlert", -1, 0);
  lastAdBoostAlertTime = now;
}

engine::Transform* UIMain::BoostListPanel() const {
  engine::GameObject* pool = efficientPool.Get();
  return pool != nullptr ? pool->GetTransform().Parent() : nullptr;
}

void UIMain::UpdateEfficient() {
  engine::GameObject* pool = efficientPool.Get();
  if (pool == nullptr) return;
  if (engine::Text* total = priceM.Get()) {
    const float m = stageMgr ? stageMgr->GetTotalBoost() : 1.0f;
    if (m > 1) total->SetText("x" + fmt::format("{}", m));
    total->GetGameObject().SetActive(m > 1);
  }
  engine::Transform& rows = pool->GetTransform();
  for (engine::Transform* row : rows.Children()) row->GetGameObject().SetActive(false);

  DataManager* data = dataMgr.Get();
  if (addDataMgr == nullptr) addDataMgr = AddDataManager::CheckInstance();
  const engine::DateTime now = Now();
  int k = 0;
  for (int idx : kListedBoosts) {
    std::shared_ptr<Efficient> record = data ? data->GetUserEfficientData(idx) : nullptr;
    // Running means ending after now, as the ticker counts: a boost ending this very second
    // counted here but not there would rebuild the list without end.
    if (!record || !(record->remainTime > now) || k >= rows.ChildCount()) continue;
    engine::GameObject& row = rows.GetChild(k)->GetGameObject();
    if (auto* icon = row.GetComponentInChildren<engine::Image>(true); icon && addDataMgr) {
      for (const Efficient_Data& item : addDataMgr->listEfficientData) {
        if (item.idx == idx)
          Extensions::SetImgSprite(*icon, "UI/Efficient/" + item.efficient_icon, false);
      }
    }
    row.SetActive(true);
    ++k;
  }

  StopCoroutine(effiCoroutine);
  effiCoroutine = {};
  engine::Transform* panelTransform = BoostListPanel();
  auto* panel = dynamic_cast<engine::RectTransform*>(panelTransform);
  if (panel == nullptr) return;
  const engine::Vector2 size = panel->SizeDelta();
  if (k > 0) {
    panel->GetGameObject().SetActive(true);
    pool->SetActive(true);
    panel->SetSizeDelta({size.x, kBoostRowHeight * static_cast<float>(k)});
    panel->SetAnchoredPosition({0, kBoostListY});
    if (auto* arrow = panel->GetGameObject().GetComponentInChildren<UIMenuButton>(true)) {
      if (arrow->GetTransform().ChildCount() > 0) {
        arrow->GetTransform().GetChild(0)->SetLocalRotation(kNoTurn);
      }
    }
    directionDown = true;
    effiCoroutine = StartCoroutine(EfficientTimeTick());
  } else {
    directionDown = false;
    panel->SetSizeDelta({size.x, 0});
    panel->SetAnchoredPosition({0, kBoostListY});
    panel->GetGameObject().SetActive(false);
  }
}

void UIMain::UpdateEfficientUI(const Efficient& record, int index) {
  engine::GameObject* pool = efficientPool.Get();
  if (pool == nullptr || index < 0 || index >= pool->GetTransform().ChildCount()) return;
  engine::GameObject& row = pool->GetTransform().GetChild(index)->GetGameObject();
  if (auto* label = row.GetComponentInChildren<engine::Text>(true)) {
    label->SetText(Extensions::ToTimeString(record.remainTime - Now()));
  }
  row.SetActive(true);
}

engine::Routine UIMain::EfficientTimeTick() {
  DataManager* data = dataMgr.Get();
  if (data == nullptr) co_return;
  std::array<std::shared_ptr<Efficient>, kListedBoosts.size()> records;
  for (std::size_t i = 0; i < kListedBoosts.size(); ++i) {
    records[i] = data->GetUserEfficientData(kListedBoosts[i]);
  }
  while (true) {
    const engine::DateTime now = Now();
    int running = 0;
    for (const auto& record : records) {
      if (record && record->remainTime > now) UpdateEfficientUI(*record, running++);
    }
    auto* panel = dynamic_cast<engine::RectTransform*>(BoostListPanel());
    if (panel != nullptr && panel->SizeDelta().y != kBoostRowHeight * static_cast<float>(running)) {
      // One has ended (or started): the rebuild starts a new ticker and this one ends.
      UpdateEfficient();
      co_return;
    }
    if (running == 0) co_return;
    co_await engine::WaitForSeconds(1);
  }
}

void UIMain::MoveEfficientPool() {
  engine::GameObject* pool = efficientPool.Get();
  auto* panel = dynamic_cast<engine::RectTransform*>(BoostListPanel());
  if (pool == nullptr || panel == nullptr) return;
  pool->SetActive(true);
  engine::Transform* arrow = nullptr;
  if (auto* button = panel->GetGameObject().GetComponentInChildren<UIMenuButton>(true)) {
    if (button->GetTransform().ChildCount() > 0) arrow = button->GetTransform().GetChild(0);
  }
  const float height = panel->SizeDelta().y;
  const engine::Vector2 at = panel->AnchoredPosition();
  if (directionDown) {
    pool->SetActive(false);
    panel->SetAnchoredPosition({at.x, at.y - height});
    if (arrow != nullptr) arrow->SetLocalRotation(kHalfTurn);
  } else {
    panel->SetAnchoredPosition({at.x, at.y + height});
    if (arrow != nullptr) arrow->SetLocalRotation(kNoTurn);
  }
  directionDown = !directionDown;
  moveCoroutine = {};
}

void UIMain::CheckHelpTime() {
  DataManager* data = dataMgr.Get();
  std::shared_ptr<Help_Character> record = data ? data->GetUserHelpData() : nullptr;
  if (!record || !(record->coolTime > Now())) return;
  StopCoroutine(helpCoroutine);
  helpCoroutine = StartCoroutine(HelpTimeTick());
}

engine::Routine UIMain::HelpTimeTick() {
  DataManager* data = dataMgr.Get();
  std::shared_ptr<Help_Character> record = data ? data->GetUserHelpData() : nullptr;
  UIMenuButton* button = helpBoss.Get();
  if (!record || button == nullptr) co_return;
  engine::Ref<engine::Text> label(button->GetComponentInChildren<engine::Text>(true));
  SetShown(label.Get(), true);
  button->SetImage("UI/help_2", false);
  while (true) {
    const engine::TimeSpan left = record->endTime - Now();
    if (!(left.TotalSeconds() > 0)) break;
    if (UIMenuButton* b = helpBoss.Get()) b->SetText(Extensions::ToTimeString(left));
    co_await engine::WaitForSeconds(1);
  }
  if (UIMenuButton* b = helpBoss.Get()) b->SetImage("UI/help_1", false);
  while (true) {
    const engine::TimeSpan left = record->coolTime - Now();
    if (!(left.TotalSeconds() > 0)) break;
    if (UIMenuButton* b = helpBoss.Get()) b->SetText(Extensions::ToTimeString(left));
    co_await engine::WaitForSeconds(1);
  }
  SetShown(label.Get(), false);
}

void UIMain::SpecialRewardStart() {
  SetShown(specialReward.Get(), true);
  StopCoroutine(specialCoroutine);
  specialCoroutine = StartCoroutine(SetSpecialReward());
}

void UIMain::SpecialRewardEnd() {
  SetShown(specialReward.Get(), false);
  StopCoroutine(specialCoroutine);
  specialCoroutine = {};
}

engine::Routine UIMain::SetSpecialReward() {
  DataManager* data = dataMgr.Get();
  if (addDataMgr == nullptr) addDataMgr = AddDataManager::CheckInstance();
  std::shared_ptr<SpecialRewardData> base =
      addDataMgr ? addDataMgr->GetAdBaseData<SpecialRewardData>() : nullptr;
  std::shared_ptr<SpecialRewardData> record =
      data ? UISpecialReward::CurrentRecord(*data, Now()) : nullptr;
  UIMenuButton* button = specialReward.Get();
  if (!base || !record || button == nullptr) co_return;
  button->SetImage("Popup/reward_type_" + std::to_string(record->type), true);
  engine::Ref<engine::ParticleSystem> particle(
      button->GetComponentInChildren<engine::ParticleSystem>(true));
  if (particle) particle->Play();
  gauge = nullptr;
  for (engine::Transform* child : button->GetTransform().Children()) {
    auto* image = child->GetGameObject().GetComponent<engine::Image>();
    if (image != nullptr && image->GetType() == engine::Image::Type::Filled) gauge = image;
  }
  while (true) {
    const double left = (record->endTime - Now()).TotalSeconds();
    if (!(left > 0)) break;
    // A base row without a limit shows a full gauge instead of dividing by 0.
    const float fill = base->limit_time > 0 ? static_cast<float>(left / base->limit_time) : 1.0f;
    if (engine::Image* g = gauge.Get()) g->SetFillAmount(fill);
    co_await engine::WaitForSeconds(1);
  }
  if (particle) particle->Stop();
  SetShown(specialReward.Get(), false);
  specialCoroutine = {};
}

}  // namespace game
