/*
 * Offers the player the store page or a way to carry on playing. The page address is read at
 * construction; InitData then runs at each enable, writes the texts and binds the two buttons
 * again. Confirm leads to GoToStore, while cancel just hides the prompt. BuildPopupNewVersion
 * makes the tree and connects its parts.
 */
#include "ui/common/PopupNewVersion.h"

#include "data/LanguageData.h"
#include "engine/Config.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "ui/common/PopupButton.h"
#include "ui/common/UIBuild.h"

namespace game {

// The setting is read once, so a later change to it does not reach a prompt that already exists.
PopupNewVersion::PopupNewVersion()
    : appUrl(engine::Services::GetConfig().GetString(engine::ConfigKeys::kStorePageUrl)) {}

// Each reference is tested on its own, so a prompt built without one of the texts or buttons still
// fills the others.
void PopupNewVersion::InitData() {
  if (engine::Text* line = subText.Get()) line->SetText(LanguageData::LoadStr("update_ment_1"));
  if (engine::Text* line = subText2.Get()) line->SetText(LanguageData::LoadStr("update_ment_2"));
  engine::Ref<PopupNewVersion> self(this);
  if (PopupButton* confirm = buttonConfirm.Get()) {
    confirm->SetText(LanguageData::LoadStr("update"));
    confirm->ClearAction();
    // The action outlives this call, so it holds a Ref and looks the prompt up again at the tap.
    confirm->SetAction([self] {
      if (PopupNewVersion* prompt = self.Get()) prompt->GoToStore();
    });
  }
  if (PopupButton* cancel = buttonCancel.Get()) {
    cancel->SetText(LanguageData::LoadStr("later"));
    cancel->ClearAction();
    cancel->SetAction([self] {
      if (PopupNewVersion* prompt = self.Get()) prompt->GetGameObject().SetActive(false);
    });
  }
}

// The prompt is hidden before the page opens, so it is no longer up when the player returns to the
// game.
void PopupNewVersion::GoToStore() {
  GetGameObject().SetActive(false);
  engine::Services::GetDevice().OpenURL(appUrl);
}

PopupNewVersion* BuildPopupNewVersion(engine::Transform& parent) {
  using ui::Place;
  engine::RectTransform* root = ui::Node(parent, "PopupNewVersion");
  // Hidden first, since enabling the prompt runs InitData, which skips empty references. The
  // references below must be filled before the prompt is shown, or it appears without texts and
  // actions.
  root->GetGameObject().SetActive(false);
  ui::Dim(*root);
  engine::Image* panel = ui::Panel(*root, "panel", Place::Centre({860, 560}));
  engine::Transform& p = panel->GetTransform();
  ui::Icon(p, "icon", ui::Palette::kAlertSprite,
           Place{{0, 0}, {120, 120}, {0.5f, 1}, {0.5f, 0.5f}});
  engine::Text* line1 = ui::Label(p, "subText", "", Place::Top({760, 90}, 100),
                                  ui::Palette::kTitleSize, ui::Palette::kText, /*bold=*/true);
  engine::Text* line2 = ui::Label(p, "subText2", "", Place::Top({760, 120}, 200));
  PopupButton* cancel =
      ui::LightButton(p, "buttonCancel", "", Place::Bottom({320, 110}, 50, -180), ui::Look::Blue);
  PopupButton* confirm =
      ui::LightButton(p, "buttonConfirm", "", Place::Bottom({320, 110}, 50, 180));

  auto* prompt = root->GetGameObject().AddComponent<PopupNewVersion>();
  prompt->subText = line1;
  prompt->subText2 = line2;
  prompt->buttonCancel = cancel;
  prompt->buttonConfirm = confirm;
  return prompt;
}

}  // namespace game
