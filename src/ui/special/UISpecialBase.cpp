#include "ui/special/UISpecialBase.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "data/LanguageData.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"

namespace game {

void UISpecialBase::Awake() {
  UIBase::Awake();
  uiSpecial = GetComponentInParent<UISpecial>(true);
  InitData();
}

void UISpecialBase::InitData() {
  engine::Ref<UISpecialBase> self(this);
  auto closeSelf = [self] {
    UISpecialBase* notice = self.Get();
    if (notice == nullptr) return;
    UISpecial::Close(notice->uiSpecial.Get(), notice->GetGameObject());
  };
  auto bind = [](UIMenuButton* button, std::function<void()> action) {
    if (button == nullptr) return;
    button->ClearAction();
    if (action) button->SetAction(std::move(action));
  };
  auto say = [](engine::Text* line, std::string_view key) {
    if (line != nullptr) line->SetText(LanguageData::LoadStr(key));
  };
  switch (type) {
    case SpUIType::LastStage:
      bind(buttonClose.Get(), closeSelf);
      say(subText.Get(), "coming_soon_ment_1");
      say(subText2.Get(), "coming_soon_ment_2");
      if (UIMenuButton* confirm = buttonConfirm.Get()) {
        confirm->SetText(LanguageData::LoadStr("coming_soon"));
      }
      bind(buttonConfirm.Get(), closeSelf);
      break;
    case SpUIType::NewClient:
      bind(buttonClose.Get(), closeSelf);
      say(subText.Get(), "");
      say(subText2.Get(), "update_ment_1");
      if (UIMenuButton* cancel = buttonCancel.Get()) {
        cancel->SetText(LanguageData::LoadStr("update_btn"));
      }
      bind(buttonCancel.Get(), closeSelf);
      if (UIMenuButton* confirm = buttonConfirm.Get()) {
        confirm->SetText(LanguageData::LoadStr("later"));
      }
      bind(buttonConfirm.Get(), nullptr);
      break;
    default:
      break;
  }
}

void UISpecialBase::SetAllButtonFalse() {
  for (UIMenuButton* button : {buttonClose.Get(), buttonCancel.Get(), buttonConfirm.Get()}) {
    if (button != nullptr) button->SetAwakeSet(false);
  }
}

UISpecialBase* BuildUISpecialBase(engine::Transform& parent, SpUIType type) {
  using ui::Place;
  const bool update = type == SpUIType::NewClient;
  engine::Image* panel =
      ui::Panel(parent, update ? "UINewClient" : "UILastStage", Place::Centre({860, 760}));
  engine::Transform& p = panel->GetTransform();
  engine::Text* head = ui::Header(p, "");
  UIMenuButton* close = ui::CloseButton(p);
  engine::Image* picture =
      ui::Icon(p, "mainImg", ui::Palette::kAlertSprite, Place::Top({140, 140}, 150));
  engine::Text* line = ui::Label(p, "subText", "", Place::Top({760, 90}, 320),
                                 ui::Palette::kTitleSize, ui::Palette::kText, true);
  engine::Text* line2 = ui::Label(p, "subText2", "", Place::Top({760, 120}, 420));
  UIMenuButton* cancel = nullptr;
  UIMenuButton* confirm = nullptr;
  if (update) {
    cancel = ui::Button(p, "buttonCancel", "", Place::Bottom({320, 110}, 60, 180), ui::Look::Green);
    confirm =
        ui::Button(p, "buttonConfirm", "", Place::Bottom({320, 110}, 60, -180), ui::Look::Blue);
  } else {
    confirm = ui::Button(p, "buttonConfirm", "", Place::Bottom({360, 110}, 60), ui::Look::Green);
  }
  panel->GetGameObject().SetActive(false);

  auto* notice = panel->GetGameObject().AddComponent<UISpecialBase>();
  notice->type = type;
  notice->title = head;
  notice->mainImg = picture;
  notice->subText = line;
  notice->subText2 = line2;
  notice->buttonClose = close;
  notice->buttonCancel = cancel;
  notice->buttonConfirm = confirm;
  return notice;
}

}  // namespace game
