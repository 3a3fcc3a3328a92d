// The HUD's roaming ad reward and its reward flights.
#include <algorithm>
#include <optional>
#include <string>

#include "core/Extensions.h"
#include "data/AdRewardData.h"
#include "data/DataManager.h"
#include "data/Toy_Type.h"
#include "economy/AddDataManager.h"
#include "engine/Analytics.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Services.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "stage/ObjectEffect.h"
#include "stage/StageManager.h"
#include "stage/StageTemplates.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIMain.h"
#include "ui/common/UIMenuButton.h"

namespace game {
namespace {

// The tutorial highlight slot of the roaming reward at step 8.
constexpr int kAdRewardTarget = 6;
constexpr int kAdRewardStep = 8;
// The forced first appearance at step 8 stays until it is taken.
constexpr double kTutorialStaySeconds = 999999;

}  // namespace

engine::RectTransform* UIMain::AdRewardRect() const {
  UIMenuButton* button = AdReward.Get();
  return button != nullptr ? dynamic_cast<engine::RectTransform*>(&button->GetTransform())
                           : nullptr;
}

void UIMain::PlaceAdRewardHome() {
  if (engine::RectTransform* rect = AdRewardRect()) {
    rect->SetAnchoredPosition({kAdRewardHomeX, kAdRewardHomeY});
  }
}

void UIMain::AdRewardStart(bool isFirst) {
  if (!AdReward || adCoroutine) return;
  adCoroutine = StartCoroutine(SetAdReward(isFirst));
}

void UIMain::AdRewardReset(bool isFirst) {
  if (!adCoroutine) return;
  if (engine::Image* toy = AdRewardToy.Get()) toy->GetGameObject().SetActive(false);
  StopCoroutine(adCoroutine);
  PlaceAdRewardHome();
  adCoroutine = StartCoroutine(SetAdReward(isFirst));
}

void UIMain::SetAdRewardCharacter(bool isDollar) {
  engine::GameObject* carrier = AdRewardCharacter.Get();
  if (carrier == nullptr) return;
  engine::Transform& t = carrier->GetTransform();
  if (t.ChildCount() > 0) t.GetChild(0)->GetGameObject().SetActive(isDollar);
  if (t.ChildCount() > 1) t.GetChild(1)->GetGameObject().SetActive(!isDollar);
}

void UIMain::ChooseReward(std::optional<float> forcedRoll) {
  UIMenuButton* button = AdReward.Get();
  if (button == nullptr) return;
  if (addDataMgr == nullptr) addDataMgr = AddDataManager::getInstance();
  std::shared_ptr<Toy_Data> gemToy = addDataMgr->GetUserToy(Toy_Type::Ad_Gem);
  auto* label = button->GetComponentInChildren<engine::Text>(true);
  auto offerMoney = [&] {
    StageManager* stage = stageMgr.Get();
    adCost = stage != nullptr ? stage->GetAdRewardCustomNumeric() : CustomNumeric();
    SetAdRewardCharacter(true);
    if (label != nullptr) label->SetText("+" + adCost.ToString());
    SetRewardAction<CustomNumeric>(adCost);
  };
  if (!gemToy) {
    offerMoney();
    return;
  }
  const float roll = forcedRoll ? *forcedRoll : GetWorld().GetRandom().Value() * 100.0f;
  if (roll < gemToy->value) {
    SetAdRewardCharacter(false);
    button->SetImage("UI/Dia", true);
    if (label != nullptr) label->SetText("+" + std::to_string(kAdRewardGems));
    SetRewardAction<int>(kAdRewardGems);
  } else {
    offerMoney();
    button->SetImage("UI/Dollar", true);
  }
}

engine::Routine UIMain::SetAdReward(bool isFirst) {
  if (addDataMgr == nullptr) addDataMgr = AddDataManager::getInstance();
  std::shared_ptr<AdRewardData> base = addDataMgr->GetAdBaseData<AdRewardData>();
  if (!base) co_return;
  const double delay = base->cool_time;
  const double stay = base->limit_time;

  std::optional<float> forced;
  TutorialManager* tutorial =
      tutorialMgr != nullptr ? tutorialMgr : TutorialManager::CheckInstance();
  if (addDataMgr->GetUserToy(Toy_Type::Ad_Gem) && tutorial != nullptr &&
      TutorialStepRuns(kAdRewardStep) && !tutorial->targets[kAdRewardTarget]) {
    // The tutorial shows the reward in view and waits on it until it is taken.
    if (engine::RectTransform* rect = AdRewardRect()) {
      rect->SetAnchoredPosition({0, kAdRewardHomeY});
      auto* sprite = Extensions::GetComponentInOnlyChildren<engine::Image>(*rect, false);
      tutorial->targets[kAdRewardTarget] =
          sprite != nullptr ? &sprite->GetTransform() : static_cast<engine::Transform*>(rect);
    }
    forced = 0.0f;
  }
  ChooseReward(forced);
  if (forced) {
    co_await engine::WaitForSeconds(kTutorialStaySeconds);
  } else if (isFirst) {
    co_await MoveOverSeconds(-kAdRewardSlide, kAdRewardSlideSeconds);
    co_await engine::WaitForSeconds(stay);
    co_await MoveOverSeconds(kAdRewardSlide, kAdRewardSlideSeconds);
    co_await engine::WaitForSeconds(delay);
  } else {
    co_await engine::WaitForSeconds(delay);
  }
  while (true) {
    ChooseReward(std::nullopt);
    co_await MoveOverSeconds(-kAdRewardSlide, kAdRewardSlideSeconds);
    co_await engine::WaitForSeconds(stay);
    co_await MoveOverSeconds(kAdRewardSlide, kAdRewardSlideSeconds);
    co_await engine::WaitForSeconds(delay);
  }
}

engine::Routine UIMain::MoveOverSeconds(float distance, float seconds) {
  if (engine::Image* toy = AdRewardToy.Get()) {
    toy->GetGameObject().SetActive(distance < 0 && isCustomNumericReward);
  }
  engine::RectTransform* rect = AdRewardRect();
  if (rect == nullptr) co_return;
  const engine::Vector2 from = rect->AnchoredPosition();
  const engine::Vector2 to = from + engine::Vector2{distance, 0};
  float elapsed = 0;
  while (elapsed < seconds) {
    const float t = std::clamp(elapsed / seconds, 0.0f, 1.0f);
    rect->SetAnchoredPosition(from + (to - from) * t);
    co_await nullptr;
    elapsed += static_cast<float>(GetWorld().GetClock().DeltaTime());
  }
  rect->SetAnchoredPosition(to);
}

void UIMain::SetRewardAction(const Reward& reward) {
  UIMenuButton* button = AdReward.Get();
  if (button == nullptr) return;
  if (addDataMgr == nullptr) addDataMgr = AddDataManager::getInstance();
  isCustomNumericReward =
      !reward.gems && addDataMgr->GetUserToy(Toy_Type::Ad_Reward_Price) != nullptr;
  button->ClearAction();
  button->SetAction([this, reward] { StartReward(reward); });
}

void UIMain::StartReward(const Reward& reward) {
  if (TutorialRunning() || AdSkip()) {
    RewardAction(reward);
    return;
  }
  engine::Ref<UIMain> self(this);
  OfferAd(rewardOffer_, false, [self, reward] {
    if (UIMain* hud = self.Get()) hud->StartCoroutine(hud->RewardActionStart(reward));
  });
}

engine::Routine UIMain::RewardActionStart(Reward reward) {
  co_await engine::WaitForSeconds(0.2);
  engine::Services::GetAnalytics().LogEvent("ad_process", "reward");
  RewardAction(reward);
  EndOffer(rewardOffer_);
}

void UIMain::RewardAction(const Reward& reward) {
  DataManager* data = dataMgr.Get();
  if (data == nullptr) return;
  if (reward.gems) {
    data->SetUserGemData(reward.gemCount);
  } else {
    data->PlusDollar(reward.money);
  }
  UIMenuButton* button = AdReward.Get();
  MakeBezierEffect(reward, CounterIcon(reward.gems),
                   button != nullptr ? &button->GetTransform() : nullptr);
  if (adCoroutine) {
    StopCoroutine(adCoroutine);
    PlaceAdRewardHome();
  }
  AdRewardReset(false);
  if (TutorialStepRuns(kAdRewardStep)) {
    if (TutorialManager* tutorial = TutorialManager::CheckInstance()) {
      tutorial->targets[kAdRewardTarget] = nullptr;
    }
  }
}

engine::Transform* UIMain::CounterIcon(bool gems) const {
  engine::Text* label = gems ? dia.Get() : dollar.Get();
  if (label == nullptr) return nullptr;
  // The counter's picture is the nearest image among the label and its parents; its icon is
  // the first image under that picture's children. The gem icon is found even while hidden,
  // the money icon only when shown.
  engine::Image* holder = label->GetComponentInParent<engine::Image>(true);
  if (holder == nullptr) return nullptr;
  engine::Image* icon =
      Extensions::GetComponentInOnlyChildren<engine::Image>(holder->GetTransform(), gems);
  return icon != nullptr ? &icon->GetTransform() : nullptr;
}

void UIMain::MakeBezierEffect(const Reward& reward, engine::Transform* target,
                              engine::Transform* start, int count) {
  ObjectEffect::FlyFromPool(effectPool, effects.Get(), count, [&](ObjectEffect& icon) {
    if (reward.gems) {
      icon.MoveSCToSCTarget(reward.gemCount, start, target);
    } else {
      icon.MoveSCToSCTarget(reward.money, start, target);
    }
  });
}

void UIMain::StartTimeWarpPrice() {
  UIMenuButton* from = efficient.Get();
  MakeBezierEffect(CustomNumeric(), GetEffectTarget(CustomNumeric()),
                   from != nullptr ? &from->GetTransform() : nullptr);
}

}  // namespace game
