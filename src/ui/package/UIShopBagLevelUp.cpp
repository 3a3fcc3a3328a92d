#include "ui/package/UIShopBagLevelUp.h"

#include <fmt/format.h>

#include "data/LanguageData.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/special/UISpecial.h"

namespace game {

void UIShopBagLevelUp::Awake() {
  engine::Ref<UIShopBagLevelUp> self(this);
  if (UIMenuButton* confirm = buttonConfirm.Get()) {
    confirm->ClearAction();
    confirm->SetAction([self] {
      UIShopBagLevelUp* popup = self.Get();
      if (popup == nullptr) return;
      UISpecial::Close(popup->GetComponentInParent<UISpecial>(true), popup->GetGameObject());
    });
  }
}

void UIShopBagLevelUp::SetData(int preLevel, int nextLevel) {
  preLevel_ = preLevel;
  nextLevel_ = nextLevel;
  if (engine::Text* pre = preText.Get()) pre->SetText(fmt::format("Lv.{}", preLevel));
  if (engine::Text* next = nextText.Get()) next->SetText(fmt::format("Lv.{}", nextLevel));
}

UIShopBagLevelUp* BuildUIShopBagLevelUp(engine::Transform& parent) {
  using ui::Place;
  engine::Image* panel = ui::Panel(parent, "UIShopBagLevelUp", Place::Centre({860, 640}));
  engine::Transform& p = panel->GetTransform();
  ui::Header(p, LanguageData::LoadStr("level_up"));
  engine::Text* pre = ui::Label(p, "preText", "", Place::Top({300, 120}, 220, -200),
                                ui::Palette::kTitleSize, ui::Palette::kText, true);
  ui::Label(p, "arrow", ">", Place::Top({120, 120}, 220), ui::Palette::kTitleSize,
            ui::Palette::kText, true);
  engine::Text* next = ui::Label(p, "nextText", "", Place::Top({300, 120}, 220, 200),
                                 ui::Palette::kTitleSize, ui::Palette::kButtonGreen, true);
  UIMenuButton* confirm = ui::Button(p, "buttonConfirm", LanguageData::LoadStr("check"),
                                     Place::Bottom({360, 110}, 60), ui::Look::Green);
  panel->GetGameObject().SetActive(false);

  auto* popup = panel->GetGameObject().AddComponent<UIShopBagLevelUp>();
  popup->preText = pre;
  popup->nextText = next;
  popup->buttonConfirm = confirm;
  return popup;
}

}  // namespace game
