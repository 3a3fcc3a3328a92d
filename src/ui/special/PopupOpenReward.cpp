#include "ui/special/PopupOpenReward.h"

#include <string>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/SoundManager.h"
#include "economy/AdManager.h"
#include "engine/Analytics.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "stage/StageManager.h"
#include "ui/UIMain.h"
#include "ui/common/UIMenuButton.h"

namespace game {
namespace {

void Hide(UIMenuButton* b) {
  if (b == nullptr) return;
  b->ClearAction();
  b->GetGameObject().SetActive(false);
}

void HideObject(engine::GameObject* go) {
  if (go != nullptr) go->SetActive(false);
}

template <typename T>
void HidePart(const engine::Ref<T>& part) {
  if (T* p = part.Get()) p->GetGameObject().SetActive(false);
}

}  // namespace

void PopupOpenReward::Awake() {
  dataMgr = DataManager::CheckInstance();
  soundMgr = SoundManager::CheckInstance();
}

void PopupOpenReward::ResetButton() {
  Hide(button1.Get());
  Hide(button2.Get());
  Hide(buttonClose.Get());
  Hide(buttonConfirm.Get());
}

void PopupOpenReward::ResetObject() {
  HidePart(Title);
  HidePart(imgTitle);
  HidePart(contentImg);
  HideObject(gauge.Get());
  HidePart(subTextPanel);
  HidePart(mainText);
}

void PopupOpenReward::SetMenuReward(int endT, int count, engine::GameObject* desObj) {
  if (!dataMgr) dataMgr = DataManager::CheckInstance();
  if (!soundMgr) soundMgr = SoundManager::CheckInstance();
  remainTime = endT;
  ResetButton();
  if (engine::Text* t = Title.Get()) {
    t->SetText(LanguageData::LoadStr("new_menu_reward"));
    t->GetGameObject().SetActive(true);
  }
  engine::Ref<PopupOpenReward> self(this);
  engine::Ref<engine::GameObject> bubble(desObj);
  if (UIMenuButton* b = button1.Get()) {
    b->SetText(LanguageData::LoadStr("give_up"));
    b->SetAction([self, bubble] {
      if (PopupOpenReward* p = self.Get()) p->OnClose(bubble.Get());
    });
    b->GetGameObject().SetActive(true);
  }
  if (UIMenuButton* b = button2.Get()) {
    b->SetText(LanguageData::LoadStr("receive_1"));
    b->SetAction([self, bubble] {
      if (PopupOpenReward* p = self.Get()) p->OnReceive(bubble.Get());
    });
    b->GetGameObject().SetActive(true);
  }
  if (engine::RectTransform* panel = Panel.Get()) panel->SetSizeDelta(kPanelSize);
  if (engine::Image* sub = subTextPanel.Get()) {
    sub->GetGameObject().SetActive(true);
    if (auto* label = sub->GetGameObject().GetComponentInChildren<engine::Text>(true)) {
      label->SetText(LanguageData::LoadStr("new_menu_reward_ment"));
    }
  }
  if (engine::Image* content = contentImg.Get()) {
    content->GetGameObject().SetActive(true);
    if (auto* label = content->GetGameObject().GetComponentInChildren<engine::Text>(true)) {
      label->GetGameObject().SetActive(true);
      if (auto* rect = dynamic_cast<engine::RectTransform*>(&label->GetTransform())) {
        rect->SetSizeDelta({611, 71});
        rect->SetAnchoredPosition({130, 76});
      }
      label->SetText("+" + std::to_string(count));
    }
  }
  if (engine::GameObject* g = gauge.Get()) g->SetActive(true);
  GetGameObject().SetActive(true);
  engine::Services::GetAnalytics().LogEvent("open_popup", "new_menu_reward");
  if (SoundManager* sound = soundMgr.Get()) sound->PlaySound(CommonSoundType::commonPopup);
  if (countdown) StopCoroutine(countdown);
  countdown = StartCoroutine(StartGauge(true));
}

engine::Routine PopupOpenReward::StartGauge(bool /*direction*/) {
  engine::Image* fill = nullptr;
  engine::Text* label = nullptr;
  if (engine::GameObject* g = gauge.Get()) {
    // The filled image, not the track it lies on.
    for (engine::Transform* child : g->GetTransform().Children()) {
      auto* image = child->GetGameObject().GetComponentInChildren<engine::Image>(true);
      if (fill == nullptr && image != nullptr && image->GetType() == engine::Image::Type::Filled) {
        fill = image;
      }
    }
    label = Extensions::GetComponentInOnlyChildren<engine::Text>(g->GetTransform(), true);
  }
  engine::Ref<engine::Image> fillRef(fill);
  engine::Ref<engine::Text> labelRef(label);
  while (true) {
    if (remainTime <= 0) {
      co_await engine::NextFrame{};
      GetGameObject().SetActive(false);
      co_return;
    }
    if (engine::Image* f = fillRef.Get()) {
      f->SetFillAmount(static_cast<float>(remainTime) / static_cast<float>(maxTime));
    }
    if (engine::Text* t = labelRef.Get()) t->SetText(Extensions::ToTimeString(remainTime));
    co_await engine::WaitForSeconds(1);
    remainTime -= 1;
  }
}

engine::Routine PopupOpenReward::StartPopup(int sec) {
  for (int passed = 0; passed < sec; ++passed) co_await engine::WaitForSeconds(1);
  GetGameObject().SetActive(false);
}

void PopupOpenReward::OnClose(engine::GameObject* desObj) {
  GetGameObject().SetActive(false);
  if (desObj != nullptr) engine::Destroy(desObj);
}

void PopupOpenReward::OnReceive(engine::GameObject* desObj) {
  DataManager* data = dataMgr.Get();
  engine::Ref<PopupOpenReward> self(this);
  auto reward = [self] {
    if (PopupOpenReward* p = self.Get()) p->StartReceive();
  };
  if (data != nullptr && data->GetAdSkip()) {
    StartReceive();
  } else if (AdManager* ads = AdManager::getInstance()) {
    ads->ShowAd(reward);
  }
  if (desObj != nullptr) engine::Destroy(desObj);
  engine::Services::GetAnalytics().LogEvent("ad_process", "new_menu");
}

void PopupOpenReward::StartReceive() {
  DataManager* data = dataMgr ? dataMgr.Get() : DataManager::CheckInstance();
  if (data != nullptr) data->SetUserGemData(kRewardGems);
  StageManager* stage = StageManager::CheckInstance();
  UIMain* hud = stage != nullptr ? stage->GetMainUI() : nullptr;
  UIMenuButton* from = button2.Get();
  if (hud != nullptr && from != nullptr) {
    hud->MakeBezierEffect(kRewardGems, hud->GetEffectTarget(kRewardGems), &from->GetTransform());
  }
  GetGameObject().SetActive(false);
}

}  // namespace game
