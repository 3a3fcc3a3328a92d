#include "ui/special/UISubscribe.h"

#include <string>

#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "engine/Config.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/special/RewardFlight.h"
#include "ui/special/UISpecial.h"

namespace game {

UISubscribe::UISubscribe()
    : _youtubeUrl(engine::Services::GetConfig().GetString(engine::ConfigKeys::kVideoChannelUrl)) {}

void UISubscribe::Awake() {
  UIBase::Awake();
  _uiSpecial = GetComponentInParent<UISpecial>(true);
  engine::Ref<UISubscribe> self(this);
  if (UIMenuButton* close = buttonClose.Get()) {
    close->ClearAction();
    close->SetAction([self] {
      UISubscribe* popup = self.Get();
      if (popup == nullptr) return;
      UISpecial::Close(popup->_uiSpecial.Get(), popup->GetGameObject());
    });
  }
  for (UIMenuButton* button : {buttonConfirm.Get(), buttonAlready.Get()}) {
    if (button == nullptr) continue;
    button->ClearAction();
    button->SetAction([self] {
      if (UISubscribe* popup = self.Get()) popup->OpenYoutube();
    });
  }
}

void UISubscribe::OnEnable() {
  if (engine::Text* t = mainText.Get()) t->SetText(LanguageData::LoadStr("youtube_main_ment"));
  if (engine::Text* t = subText.Get()) t->SetText(LanguageData::LoadStr("youtube_btn"));
  for (UIMenuButton* button : {buttonConfirm.Get(), buttonAlready.Get()}) {
    if (button != nullptr) button->SetText(LanguageData::LoadStr("youtube_sub_ment"));
  }
  ButtonCheck();
}

void UISubscribe::ButtonCheck() {
  DataManager* data = DataManager::CheckInstance();
  const bool taken = data != nullptr && data->SubscribeCheck();
  if (UIMenuButton* confirm = buttonConfirm.Get()) confirm->GetGameObject().SetActive(!taken);
  if (UIMenuButton* already = buttonAlready.Get()) already->GetGameObject().SetActive(taken);
}

void UISubscribe::OpenYoutube() {
  // A hidden pop-up grants nothing: the reward goes with a tap on it.
  if (!GetGameObject().ActiveInHierarchy()) return;
  engine::Services::GetDevice().OpenURL(_youtubeUrl);
  UISpecial::Close(_uiSpecial.Get(), GetGameObject());
  DataManager* data = DataManager::CheckInstance();
  if (data == nullptr || data->SubscribeCheck()) return;
  data->SubEvent();
  ManagerCheck();
  UIMenuButton* confirm = buttonConfirm.Get();
  FlyRewardToHud(stageMgr.Get(), kIconValue,
                 confirm != nullptr ? &confirm->GetTransform() : nullptr, kIcons);
}

UISubscribe* BuildUISubscribe(engine::Transform& parent) {
  using ui::Place;
  engine::Image* panel = ui::Panel(parent, "UISubscribe", Place::Centre({880, 860}));
  engine::Transform& p = panel->GetTransform();
  UIMenuButton* close = ui::CloseButton(p);
  ui::Icon(p, "icon", ui::Palette::kVideoSprite, Place::Top({200, 140}, 90));
  engine::Text* main = ui::Label(p, "mainText", "", Place::Top({780, 110}, 260),
                                 ui::Palette::kTitleSize, ui::Palette::kText, true);
  engine::Text* sub = ui::Label(p, "subText", "", Place::Top({780, 90}, 380));
  ui::GemIcon(p, Place::Top({100, 100}, 480, -120));
  ui::Label(p, "gems", std::to_string(UISubscribe::kIconValue), Place::Top({200, 100}, 480, 40),
            ui::Palette::kTitleSize, ui::Palette::kText, true);
  UIMenuButton* confirm =
      ui::Button(p, "buttonConfirm", "", Place::Bottom({560, 120}, 80), ui::Look::Red);
  UIMenuButton* already =
      ui::Button(p, "buttonAlready", "", Place::Bottom({560, 120}, 80), ui::Look::Gray);
  panel->GetGameObject().SetActive(false);

  auto* popup = panel->GetGameObject().AddComponent<UISubscribe>();
  popup->mainText = main;
  popup->subText = sub;
  popup->buttonClose = close;
  popup->buttonConfirm = confirm;
  popup->buttonAlready = already;
  return popup;
}

}  // namespace game
