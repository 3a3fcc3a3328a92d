#include "ui/special/UIBusinessTrip.h"

#include <fmt/format.h>

#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "stage/StageManager.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/special/RewardFlight.h"
#include "ui/special/UISpecial.h"

namespace game {

void UIBusinessTrip::Awake() {
  UIBase::Awake();
  _uiSpecial = GetComponentInParent<UISpecial>(true);
  if (UIMenuButton* confirm = buttonConfirm.Get()) {
    confirm->ClearAction();
    engine::Ref<UIBusinessTrip> self(this);
    confirm->SetAction([self] {
      if (UIBusinessTrip* trip = self.Get()) trip->ReceiveReward();
    });
    confirm->SetText(LanguageData::LoadStr("check"));
  }
  if (engine::Text* t = title.Get()) t->SetText(LanguageData::LoadStr("business_trip"));
  if (engine::Text* t = subText.Get()) t->SetText(LanguageData::LoadStr("business_trip_bonus"));
  if (engine::Text* t = endText.Get()) t->SetText(LanguageData::LoadStr("thank_you_1"));
  DataManager* data = DataManager::CheckInstance();
  const int gems = data != nullptr ? data->BusinessTripGems() : 0;
  if (engine::Text* t = price.Get()) {
    t->SetText(fmt::format("{0}{1}", gems, LanguageData::LoadStr("gem")));
  }
}

void UIBusinessTrip::OnEnable() {
  if (SoundManager* sound = SoundManager::CheckInstance()) {
    sound->PlaySound(EffectSoundType::businessTrip);
  }
}

void UIBusinessTrip::ReceiveReward() {
  // Once a showing: a second call would open the offline earnings a second time.
  if (!GetGameObject().ActiveInHierarchy()) return;
  ManagerCheck();
  if (DataManager* data = DataManager::CheckInstance()) data->UpdateUserTrip();
  UIMenuButton* confirm = buttonConfirm.Get();
  FlyRewardToHud(stageMgr.Get(), kIconValue,
                 confirm != nullptr ? &confirm->GetTransform() : nullptr, kIcons);
  UISpecial::Close(_uiSpecial.Get(), GetGameObject());
  if (StageManager* stage = stageMgr.Get()) stage->CheckOfflineData();
}

UIBusinessTrip* BuildUIBusinessTrip(engine::Transform& parent) {
  using ui::Place;
  engine::Image* panel = ui::Panel(parent, "UIBusinessTrip", Place::Centre({860, 900}));
  engine::Transform& p = panel->GetTransform();
  engine::Text* head = ui::Header(p, "");
  engine::Text* line = ui::Label(p, "subText", "", Place::Top({760, 100}, 160));
  ui::GemIcon(p, Place::Top({160, 160}, 300));
  engine::Text* gems = ui::Label(p, "price", "", Place::Top({600, 110}, 480),
                                 ui::Palette::kTitleSize * 1.3f, ui::Palette::kText, true);
  UIMenuButton* confirm =
      ui::Button(p, "buttonConfirm", "", Place::Bottom({360, 120}, 140), ui::Look::Green);
  engine::Text* thanks =
      ui::Label(p, "endText", "", Place::Bottom({760, 70}, 40), ui::Palette::kSmallSize);
  panel->GetGameObject().SetActive(false);

  auto* trip = panel->GetGameObject().AddComponent<UIBusinessTrip>();
  trip->title = head;
  trip->subText = line;
  trip->price = gems;
  trip->buttonConfirm = confirm;
  trip->endText = thanks;
  return trip;
}

}  // namespace game
