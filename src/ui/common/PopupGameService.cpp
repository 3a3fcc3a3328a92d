/*
 * Drives the consent pop-up from three tick flags. SetButton ties the taps to SetCheck, CallLink
 * and GameStart; a tick changes the flags and then calls UpdateButton, which redraws the marks and
 * opens or closes the confirm button. BuildPopupGameService makes the hidden node tree and fills
 * the references through which SetButton and LoadStringData reach the buttons.
 */
#include "ui/common/PopupGameService.h"

#include <string>

#include "core/Extensions.h"
#include "data/DataManager.h"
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

namespace {

// Looks the mark up on each call instead of using the box's _childImage, which stays empty until
// the box's own Awake has run.
void ShowMark(PopupButton* box, bool ticked) {
  if (box == nullptr) return;
  if (auto* mark =
          Extensions::GetComponentInOnlyChildren<engine::Image>(box->GetTransform(), true)) {
    mark->GetGameObject().SetActive(ticked);
  }
}

// The action keeps a Ref and tests it at each tap, so a tap that comes after the pop-up is gone
// does nothing. Passing the method and its argument lets one helper serve both the ticks and the
// links.
void Bind(const engine::Ref<PopupButton>& button, engine::Ref<PopupGameService> self,
          void (PopupGameService::*step)(int), int arg) {
  if (PopupButton* b = button.Get()) {
    b->SetAction([self, step, arg] {
      if (PopupGameService* popup = self.Get()) (popup->*step)(arg);
    });
  }
}

}  // namespace

// SetAction adds to the actions already present and nothing is cleared here, so this must run once
// per pop-up. Bound twice, one tap on btnCheck1 would call SetCheck(1) twice, turning the flag
// from false to true and back to false.
void PopupGameService::SetButton() {
  engine::Ref<PopupGameService> self(this);
  Bind(btnAllCheck, self, &PopupGameService::SetCheck, 0);
  Bind(btnCheck1, self, &PopupGameService::SetCheck, 1);
  Bind(btnCheck2, self, &PopupGameService::SetCheck, 2);
  Bind(btnLink1, self, &PopupGameService::CallLink, 1);
  Bind(btnLink2, self, &PopupGameService::CallLink, 2);
  if (PopupButton* confirm = btnConfirm.Get()) {
    confirm->SetAction([self] {
      if (PopupGameService* popup = self.Get()) popup->GameStart();
    });
  }
  // Brings the look in line with the starting flags: with all of them false, the marks are off and
  // confirm is gray and disabled before the first tap.
  UpdateButton();
}

void PopupGameService::LoadStringData() {
  if (engine::Text* label = title.Get()) label->SetText(LanguageData::LoadStr("terms_of_service"));
  auto caption = [](const engine::Ref<PopupButton>& button, const char* key) {
    if (PopupButton* b = button.Get()) b->SetText(LanguageData::LoadStr(key));
  };
  caption(btnAllCheck, "totally_agree");
  caption(btnCheck1, "terms_of_use");
  caption(btnCheck2, "the_personal_info");
  caption(btnLink1, "read");
  caption(btnLink2, "read");
  caption(btnConfirm, "check");
}

void PopupGameService::UpdateButton() {
  ShowMark(btnAllCheck.Get(), _isAllCheck);
  ShowMark(btnCheck1.Get(), _isCheck1);
  ShowMark(btnCheck2.Get(), _isCheck2);
  if (PopupButton* confirm = btnConfirm.Get()) {
    const bool ready = _isCheck1 && _isCheck2;
    // The gray look and the enabled state are separate in PopupButton, so both are set from the
    // same value. With only the first term ticked, ready is false: confirm turns gray and ignores
    // taps.
    confirm->SetGrayMtrl(!ready);
    confirm->SetEnable(ready);
  }
}

void PopupGameService::SetCheck(int idx) {
  switch (idx) {
    case 0: {
      // The new value comes from the all flag alone and overwrites both terms. With the all flag
      // off and only the first term ticked, a tap here ticks everything.
      const bool all = !_isAllCheck;
      _isAllCheck = all;
      _isCheck1 = all;
      _isCheck2 = all;
      break;
    }
    case 1:
      _isCheck1 = !_isCheck1;
      break;
    case 2:
      _isCheck2 = !_isCheck2;
      break;
    default:
      return;
  }
  UpdateButton();
}

void PopupGameService::CallLink(int type) {
  const DataManager* data = DataManager::CheckInstance();
  // Without a data manager the language is unknown, and the pages for other languages are used.
  const bool korean = data != nullptr && data->GetUserLangData() == LangKr;
  const engine::Config& config = engine::Services::GetConfig();
  std::string url;
  if (type == 1) {
    url = config.GetString(korean ? engine::ConfigKeys::kTermsOfUseKoUrl
                                  : engine::ConfigKeys::kTermsOfUseUrl);
  } else if (type == 2) {
    url = config.GetString(korean ? engine::ConfigKeys::kPrivacyKoUrl
                                  : engine::ConfigKeys::kPrivacyUrl);
  }
  engine::Services::GetDevice().OpenURL(url);
}

// The flags are not tested here: the method relies on UpdateButton keeping confirm disabled until
// both terms are ticked.
void PopupGameService::GameStart() {
  GetGameObject().SetActive(false);
  if (DataManager* data = DataManager::CheckInstance()) data->TermsConfirm();
}

PopupGameService* BuildPopupGameService(engine::Transform& parent) {
  using ui::Place;
  engine::RectTransform* root = ui::Node(parent, "PopupGameService");
  // The tree is hidden before the component is added and is returned hidden. SetButton skips an
  // empty reference, so the references filled at the end must be in place when Awake runs, or
  // their buttons stay without an action.
  root->GetGameObject().SetActive(false);
  ui::Dim(*root);
  engine::Image* panel = ui::Panel(*root, "panel", Place::Centre({920, 960}));
  engine::Transform& p = panel->GetTransform();
  engine::Text* title = ui::Header(p, "");

  constexpr float kBox = 72;
  constexpr float kLeft = 70;
  PopupButton* all =
      ui::CheckBox(p, "btnAllCheck", "", Place{{kLeft, -190}, {kBox, kBox}, {0, 1}, {0, 0.5f}});
  ui::Inset(p, "divider", Place::Top({800, 6}, 260));
  engine::Image* terms = ui::Inset(p, "terms", Place::Top({820, 360}, 300));
  engine::Transform& t = terms->GetTransform();
  PopupButton* check1 =
      ui::CheckBox(t, "btnCheck1", "", Place{{40, -90}, {kBox, kBox}, {0, 1}, {0, 0.5f}}, 440);
  // A link uses the same vertical offset as its tick box, -90 in the first row and -250 in the
  // second; change both together to keep a row level.
  PopupButton* link1 = ui::LightButton(
      t, "btnLink1", "", Place{{-40, -90}, {180, 80}, {1, 1}, {1, 0.5f}}, ui::Look::Blue);
  PopupButton* check2 =
      ui::CheckBox(t, "btnCheck2", "", Place{{40, -250}, {kBox, kBox}, {0, 1}, {0, 0.5f}}, 440);
  PopupButton* link2 = ui::LightButton(
      t, "btnLink2", "", Place{{-40, -250}, {180, 80}, {1, 1}, {1, 0.5f}}, ui::Look::Blue);
  PopupButton* confirm = ui::LightButton(p, "btnConfirm", "", Place::Bottom({420, 116}, 64));

  auto* popup = root->GetGameObject().AddComponent<PopupGameService>();
  popup->title = title;
  popup->btnAllCheck = all;
  popup->btnCheck1 = check1;
  popup->btnCheck2 = check2;
  popup->btnLink1 = link1;
  popup->btnLink2 = link2;
  popup->btnConfirm = confirm;
  return popup;
}

}  // namespace game
