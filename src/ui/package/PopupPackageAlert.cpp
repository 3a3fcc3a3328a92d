/*
 * Fills the alert's texts at each showing and wires its two buttons once, at waking. Close hides
 * the pop-up; confirm hides it and then opens the options screen through the stage manager.
 */
#include "ui/package/PopupPackageAlert.h"

#include "data/LanguageData.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "stage/StageManager.h"
#include "ui/common/UIMenuButton.h"

namespace game {

void PopupPackageAlert::Awake() {
  UIBase::Awake();
  InitButton();
}

void PopupPackageAlert::InitButton() {
  if (initialised_) return;
  initialised_ = true;
  if (UIMenuButton* close = buttonClose.Get()) close->SetCloseUI(&GetGameObject());
  if (UIMenuButton* confirm = buttonConfirm.Get()) {
    engine::Ref<PopupPackageAlert> self(this);
    // The button keeps this action, so it holds a Ref and checks at the click whether the alert
    // still exists.
    confirm->SetAction([self] {
      if (PopupPackageAlert* alert = self.Get()) alert->OpenOption();
    });
  }
}

void PopupPackageAlert::OnEnable() {
  SetPopup();
}

void PopupPackageAlert::SetPopup() {
  if (engine::Text* t = title.Get()) t->SetText(LanguageData::LoadStr("buy_list_save"));
  if (engine::Text* t = subText.Get()) t->SetText(LanguageData::LoadStr("warning_package_1"));
  if (engine::Text* t = alertText.Get()) t->SetText(LanguageData::LoadStr("warning_package_2"));
}

void PopupPackageAlert::OpenOption() {
  GetGameObject().SetActive(false);
  if (UIMenuButton* confirm = buttonConfirm.Get()) confirm->ResetSize();
  // Has to come before stageMgr is read; without a stage manager the alert merely closes.
  ManagerCheck();
  if (StageManager* stage = stageMgr.Get()) stage->OpenOption();
}

}  // namespace game
