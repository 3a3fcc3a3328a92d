#include "ui/special/UISpecialReward.h"

#include <string>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/SpecialRewardData.h"
#include "economy/AdManager.h"
#include "economy/AddDataManager.h"
#include "engine/Analytics.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "stage/StageManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIMain.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"

namespace game {
namespace {

constexpr int kGemReward = 2;
constexpr int kDefaultSeconds = 120;

}  // namespace

std::shared_ptr<SpecialRewardData> UISpecialReward::CurrentRecord(const DataManager& data,
                                                                  engine::DateTime now) {
  if (!data.all_data.user || !data.all_data.user->listAdData) return nullptr;
  std::shared_ptr<SpecialRewardData> newest;
  for (const auto& record : *data.all_data.user->listAdData) {
    auto special = std::dynamic_pointer_cast<SpecialRewardData>(record);
    if (!special) continue;
    if ((special->endTime - now).TotalSeconds() > 0) return special;
    newest = special;
  }
  return newest;
}

engine::DateTime UISpecialReward::Now() const {
  return GetWorld().GetClock().UtcNow();
}

void UISpecialReward::Awake() {
  UIBase::Awake();
  addDataMgr = AddDataManager::CheckInstance();
  tutorialMgr = TutorialManager::CheckInstance();
  SetUI();
}

void UISpecialReward::OnEnable() {
  StartTick();
}

void UISpecialReward::StartTick() {
  StopCoroutine(tick_);
  tick_ = StartCoroutine(SpecialRewardTimeTick());
}

void UISpecialReward::SetUI() {
  ManagerCheck();
  DataManager* data = dataMgr.Get();
  if (data == nullptr || !data->all_data.user) return;
  const engine::DateTime now = Now();
  // An offer still running (the player came back within its time) is the same offer: a
  // second record would give the same 40 gems twice.
  std::shared_ptr<SpecialRewardData> running = CurrentRecord(*data, now);
  if (running && (running->endTime - now).TotalSeconds() > 0) {
    record_ = running;
  } else {
    auto base = addDataMgr != nullptr ? addDataMgr->GetAdBaseData<SpecialRewardData>() : nullptr;
    auto made = std::make_shared<SpecialRewardData>();
    made->type = kGemReward;
    made->quantitiy = std::to_string(kGems);
    made->limit_time = base ? base->limit_time : kDefaultSeconds;
    made->endTime = now.AddSeconds(made->limit_time);
    data->SetUserAdData(made, false);
    record_ = made;
  }

  engine::Ref<UISpecialReward> self(this);
  if (UIMenuButton* close = buttonClose.Get()) {
    close->ClearAction();
    close->SetAction([self] {
      UISpecialReward* popup = self.Get();
      if (popup == nullptr) return;
      popup->GetGameObject().SetActive(false);
      popup->ManagerCheck();
      StageManager* stage = popup->stageMgr.Get();
      if (UIMain* hud = stage != nullptr ? stage->GetMainUI() : nullptr) hud->SpecialRewardStart();
    });
  }
  if (UIMenuButton* receive = buttonRecive.Get()) {
    receive->ClearAction();
    receive->SetAction([self] {
      if (UISpecialReward* popup = self.Get()) popup->RewardAction();
    });
    receive->SetText(LanguageData::LoadStr("receive_1"));
  }
  if (engine::Text* t = title.Get()) t->SetText(LanguageData::LoadStr("special_reward"));
  if (engine::Text* t = subText.Get()) t->SetText(LanguageData::LoadStr("special_reward_ment_1"));
  if (engine::Text* t = rewardN.Get()) t->SetText(std::to_string(kGems));
  if (engine::Text* t = remainText.Get()) t->SetText(LanguageData::LoadStr("remaining_time"));
  if (engine::Text* t = warrningText.Get()) {
    t->SetText(LanguageData::LoadStr("special_reward_ment_2"));
  }
  StartTick();
}

engine::Routine UISpecialReward::SpecialRewardTimeTick() {
  while (true) {
    DataManager* data = dataMgr.Get();
    std::shared_ptr<SpecialRewardData> record =
        data != nullptr ? CurrentRecord(*data, Now()) : nullptr;
    const double left = record ? (record->endTime - Now()).TotalSeconds() : 0;
    if (!(left > 0)) break;
    if (engine::Text* t = remainTime.Get()) {
      t->SetText(Extensions::ToTimeString(record->endTime - Now()));
    }
    co_await engine::WaitForSeconds(1);
  }
  GetGameObject().SetActive(false);
}

void UISpecialReward::RewardAction() {
  DataManager* data = dataMgr.Get();
  const bool tutorial = tutorialMgr != nullptr && tutorialMgr->IsRunningTutorial();
  if (tutorial || (data != nullptr && data->all_data.user && data->GetAdSkip())) {
    RewardStart();
    return;
  }
  engine::Ref<UISpecialReward> self(this);
  // Without an ad nothing is paid and the offer stays open with its countdown.
  AdManager::getInstance()->ShowAd([self] {
    if (UISpecialReward* popup = self.Get()) {
      // The pop-up may have hidden itself meanwhile; the routine runs on the stage manager.
      popup->ManagerCheck();
      if (StageManager* stage = popup->stageMgr.Get()) {
        stage->StartCoroutine(popup->SpecialRewardStart());
      }
    }
  });
}

engine::Routine UISpecialReward::SpecialRewardStart() {
  engine::Ref<UISpecialReward> self(this);
  co_await engine::WaitForSeconds(0.2);
  engine::Services::GetAnalytics().LogEvent("ad_process", "special");
  if (UISpecialReward* popup = self.Get()) popup->RewardStart();
}

void UISpecialReward::RewardStart() {
  // Paid once for its record: an ad that pays after a direct grant, or a second tap, adds
  // nothing.
  std::shared_ptr<SpecialRewardData> record = std::move(record_);
  record_ = nullptr;
  if (!record) return;
  GetGameObject().SetActive(false);
  ManagerCheck();
  DataManager* data = dataMgr.Get();
  if (data == nullptr) return;
  data->SetUserGemData(kGems);
  // Marked paid, so that neither countdown offers it again.
  record->endTime = Now();
  StageManager* stage = stageMgr.Get();
  UIMain* hud = stage != nullptr ? stage->GetMainUI() : nullptr;
  if (hud == nullptr) return;
  UIMenuButton* from = buttonRecive.Get();
  stage->MakeVezierEffectSC(kGems, hud->GetEffectTarget(kGems),
                            from != nullptr ? &from->GetTransform() : nullptr, kIcons);
  hud->SpecialRewardEnd();
}

UISpecialReward* BuildUISpecialReward(engine::Transform& parent) {
  using ui::Place;
  engine::RectTransform* root = ui::Node(parent, "UISpecialReward");
  ui::Dim(*root);
  engine::Image* panel = ui::Panel(*root, "panel", Place::Centre({860, 1000}));
  engine::Transform& p = panel->GetTransform();
  engine::Text* head = ui::Header(p, "");
  UIMenuButton* close = ui::CloseButton(p);
  engine::Text* line = ui::Label(p, "subText", "", Place::Top({760, 100}, 150));
  ui::GemIcon(p, Place::Top({180, 180}, 280, -90));
  engine::Text* count = ui::Label(p, "rewardN", "", Place::Top({240, 140}, 300, 120),
                                  ui::Palette::kTitleSize * 1.5f, ui::Palette::kText, true);
  engine::Text* remain = ui::Label(p, "remainText", "", Place::Top({760, 60}, 500),
                                   ui::Palette::kBodySize, ui::Palette::kText);
  engine::Text* time = ui::Label(p, "remainTime", "", Place::Top({760, 80}, 560),
                                 ui::Palette::kTitleSize, ui::Palette::kText, true);
  UIMenuButton* receive =
      ui::Button(p, "buttonRecive", "", Place::Bottom({380, 120}, 150), ui::Look::Green);
  ui::Icon(receive->GetTransform(), "ad", ui::Palette::kVideoSprite, Place::Left({60, 60}, 16))
      ->SetRaycastTarget(false);
  engine::Text* warning =
      ui::Label(p, "warrningText", "", Place::Bottom({760, 70}, 50), ui::Palette::kSmallSize);
  root->GetGameObject().SetActive(false);

  auto* popup = root->GetGameObject().AddComponent<UISpecialReward>();
  popup->buttonClose = close;
  popup->buttonRecive = receive;
  popup->title = head;
  popup->subText = line;
  popup->rewardN = count;
  popup->remainText = remain;
  popup->remainTime = time;
  popup->warrningText = warning;
  return popup;
}

}  // namespace game
