#include "ui/option/UIOption.h"

#include <fmt/format.h>

#include <cctype>
#include <string>
#include <utility>

#include "connection/ServerManager.h"
#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/SoundManager.h"
#include "engine/Analytics.h"
#include "engine/Assets.h"
#include "engine/Config.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "netlib/app/Sync.h"
#include "stage/StageManager.h"
#include "stage/StageTemplates.h"
#include "tutorial/TutorialManager.h"
#include "ui/common/UIMenuButton.h"
#include "ui/option/PopupOption.h"

namespace game {

namespace {

// The sync component as it stands, without making one.
bool SyncInitialised() {
  App::Sync* sync = engine::World::Current().FindObjectOfType<App::Sync>(true);
  return sync != nullptr && !sync->IsDestroying() && sync->IsInit();
}

bool SignedIn() {
  ServerManager* server = ServerManager::CheckInstance();
  return server != nullptr && server->isLogin;
}

// Percent-encoding of everything outside the unreserved characters of a URI.
std::string Escape(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out += fmt::format("%{:02X}", c);
    }
  }
  return out;
}

void Show(PopupOption* popup) {
  if (popup != nullptr) popup->GetGameObject().SetActive(true);
}

}  // namespace

void UIOption::Awake() {
  UIScrollView::Awake();
  if (awoken_) return;
  awoken_ = true;
  if (auto* close = Extensions::GetComponentInOnlyChildren<UIMenuButton>(GetTransform())) {
    close->SetCloseUI(&GetGameObject());
  }
  engine::Ref<UIOption> self(this);
  auto bind = [&](const engine::Ref<UIMenuButton>& button, std::function<void(UIOption&)> act) {
    if (UIMenuButton* b = button.Get()) {
      b->SetAction([self, act = std::move(act)] {
        if (UIOption* o = self.Get()) act(*o);
      });
    }
  };
  if (UIMenuButton* close = btnClose.Get()) {
    bind(btnClose, [](UIOption& o) {
      if (auto* panel = o.languagePanel.Get()) panel->SetActive(false);
    });
    close->SetCloseUI(&GetGameObject());
  }
  bind(opVibe, [](UIOption& o) { o.ChangeOption(0); });
  bind(opEft, [](UIOption& o) { o.ChangeOption(1); });
  bind(opSound, [](UIOption& o) { o.ChangeOption(2); });
  bind(opQuality, [](UIOption& o) { o.OpenPopup(PopupOptionType::Quality, false); });
  bind(opPush, [](UIOption& o) { o.ChangeOption(4); });
  if (UIMenuButton* lang = btnLanguage.Get()) lang->SetText(CurrentLanguageLabel());
  bind(btnLanguage, [](UIOption& o) { o.OpenLanguagePopup(); });

  if (engine::GameObject* templ = btnLangeOption.Get()) {
    templ->SetActive(false);
    for (const auto& [label, code] : OtherLanguages()) {
      auto made = engine::Assets::Instantiate<StageTemplates::Builder>(
          kLanguageButtonTemplate, GetWorld(), templ->GetTransform().Parent());
      engine::GameObject* copy = made ? *made : nullptr;
      if (copy == nullptr) break;
      copy->SetActive(true);
      BindLanguageButton(*copy, label, code);
      listLangButtonDP.emplace_back(copy);
      SetVerticalDP(*copy, ScrollDirection::TopToBottom, 0, 0);
    }
    SetVerticalScroll(0);
  }

  bind(btnContact, [](UIOption& o) { o.LoginStateCheck(); });
  bind(btnSave, [](UIOption& o) { o.ServerStateCheck(true); });
  bind(btnLoad, [](UIOption& o) { o.ServerStateCheck(false); });
  bind(btnLogin, [](UIOption& o) { o.OpenPopupCheck(); });
  if (engine::Text* id = uId.Get()) {
    if (auto* copy = id->GetGameObject().GetComponentInChildren<UIMenuButton>(true)) {
      copy->SetAction([self] {
        if (UIOption* o = self.Get()) o->CopyUserID();
      });
    }
  }
  if (engine::Text* v = version.Get()) {
    v->SetText("Ver. " + engine::Services::GetDevice().AppVersion());
  }
  if (UIMenuButton* video = trdYoutube.Get();
      video != nullptr && video->GetGameObject().ActiveSelf()) {
    video->SetAction([self] {
      UIOption* o = self.Get();
      if (o == nullptr) return;
      if (StageManager* stage = o->stageMgr.Get()) stage->OpenYoutubePopup(true);
      if (auto* panel = o->languagePanel.Get()) panel->SetActive(false);
    });
    video->SetCloseUI(&GetGameObject());
  }
}

void UIOption::OnEnable() {
  LoadStringData();
  if (SoundManager* sound = soundMgr.Get()) sound->PlaySound(CommonSoundType::commonUI);
  UpdateButton();
  if (SignedIn()) {
    App::Sync* sync = App::Sync::getInstance();
    sync->OnSyncEnd.Clear();
    sync->ManualSync(false, true);
  }
  engine::Services::GetAnalytics().LogEvent("open_UI", "option");
}

void UIOption::Update() {
  UIScrollView::Update();
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  TutorialManager* tutorial = TutorialManager::CheckInstance();
  if (tutorial != nullptr && tutorial->IsRunningTutorial()) return;
  if (SoundManager* sound = soundMgr.Get()) sound->PlaySound(ButtonSoundType::buttonClose);
  GetGameObject().SetActive(false);
}

std::vector<std::pair<std::string, std::string>> UIOption::OtherLanguages() const {
  std::vector<std::pair<std::string, std::string>> rows;
  LanguageData* lang = LanguageData::CheckInstance();
  DataManager* data = dataMgr.Get();
  if (lang == nullptr) return rows;
  const std::string current = data != nullptr ? data->GetUserLangData() : std::string();
  bool skipped = false;
  // The table keeps the code under "language" and the shown name under "country".
  for (const auto& row : lang->GetLangOption()) {
    if (!skipped && row.language == current) {
      skipped = true;
      continue;
    }
    rows.emplace_back(row.country, row.language);
  }
  return rows;
}

std::string UIOption::CurrentLanguageLabel() const {
  LanguageData* lang = LanguageData::CheckInstance();
  DataManager* data = dataMgr.Get();
  if (lang == nullptr || data == nullptr) return "";
  const std::string current = data->GetUserLangData();
  for (const auto& row : lang->GetLangOption()) {
    if (row.language == current) return row.country;
  }
  // A saved code the table does not know shows as it is.
  return current;
}

void UIOption::BindLanguageButton(engine::GameObject& button, const std::string& label,
                                  const std::string& code) {
  auto* b = button.GetComponent<UIMenuButton>();
  if (b == nullptr) return;
  b->ClearAction();
  b->SetText(label);
  b->commonTextData = code;
  engine::Ref<UIOption> self(this);
  b->SetAction([self, code] {
    if (UIOption* o = self.Get()) o->ChangeLanguage(code);
  });
  b->SetAction([self] {
    UIOption* o = self.Get();
    if (o == nullptr) return;
    if (StageManager* stage = o->stageMgr.Get()) stage->ReLoadStringData();
  });
  b->SetAction([self] {
    if (UIOption* o = self.Get()) o->OpenLanguagePopup();
  });
  b->SetAction([self] {
    if (UIOption* o = self.Get()) o->OnEnable();
  });
}

void UIOption::ChangeOption(int optionIdx) {
  if (DataManager* data = dataMgr.Get()) data->SetOptionData(optionIdx, false);
  if (optionIdx != 3) UpdateButton();
}

void UIOption::ChangeLanguage(const std::string& lang) {
  if (DataManager* data = dataMgr.Get()) data->SetUserLangData(lang);
}

void UIOption::OpenPopup(PopupOptionType type, bool /*mentCheck*/) {
  if (engine::GameObject* backdrop = bg.Get()) backdrop->SetActive(true);
  switch (type) {
    case PopupOptionType::Quality:
      Show(popupQuality.Get());
      break;
    case PopupOptionType::Login:
      Show(popupLogin.Get());
      break;
    case PopupOptionType::Save:
      Show(popupSave.Get());
      break;
    case PopupOptionType::Load:
      Show(popupLoad.Get());
      break;
    case PopupOptionType::Post:
      Show(popupPost.Get());
      break;
    case PopupOptionType::LoginAlert:
      Show(popupContact.Get());
      break;
    case PopupOptionType::Logout:
      break;
  }
}

void UIOption::SetBg(bool isVisible) {
  if (engine::GameObject* backdrop = bg.Get()) backdrop->SetActive(isVisible);
}

void UIOption::OpenPopupCheck() {
  if (SyncInitialised()) {
    ServerManager::getInstance()->LogoutServer();
  } else {
    OpenPopup(PopupOptionType::Login);
  }
}

void UIOption::OpenLanguagePopup() {
  if (engine::GameObject* panel = languagePanel.Get()) panel->SetActive(!panel->ActiveSelf());
}

void UIOption::ServerStateCheck(bool isSave) {
  if (engine::GameObject* panel = languagePanel.Get()) panel->SetActive(false);
  if (SyncInitialised()) {
    OpenPopup(isSave ? PopupOptionType::Save : PopupOptionType::Load);
  } else {
    OpenPopup(PopupOptionType::Login);
  }
}

void UIOption::CopyUserID() {
  if (DataManager* data = dataMgr.Get()) {
    engine::Services::GetDevice().SetClipboard(data->GetUserId());
  }
}

void UIOption::LoginStateCheck() {
  if (engine::GameObject* panel = languagePanel.Get()) panel->SetActive(false);
  if (!SyncInitialised()) {
    OpenPopup(PopupOptionType::LoginAlert);
    return;
  }
  DataManager* data = dataMgr.Get();
  const std::string id = data != nullptr ? data->GetUserId() : std::string();
  const std::string appVersion = engine::Services::GetDevice().AppVersion();
  const std::string mail =
      engine::Services::GetConfig().GetString(engine::ConfigKeys::kSupportMail);
  const std::string body = "UID : " + id + " \n Version : " + appVersion;
  engine::Services::GetDevice().OpenURL("mailto:" + mail + "?cc=" + "&subject=" + Escape("") +
                                        "&body=" + Escape(body));
}

void UIOption::UpdateButton() {
  DataManager* data = dataMgr.Get();
  const std::pair<engine::Ref<UIMenuButton>*, int> toggles[] = {
      {&opVibe, 0}, {&opEft, 1}, {&opSound, 2}, {&opQuality, 3}, {&opPush, 4}};
  for (const auto& [button, index] : toggles) {
    if (UIMenuButton* b = button->Get(); b != nullptr && data != nullptr) {
      b->SetOptionButton(data->GetOptionData(index));
    }
  }
  const std::string id = data != nullptr ? data->GetUserId() : std::string();
  if (SignedIn() && !id.empty()) {
    if (engine::Text* t = uId.Get()) t->SetText("UID: " + id);
    LoginButtonSet(false);
  } else {
    if (engine::Text* t = uId.Get()) t->SetText("UID: Guest");
    if (UIMenuButton* post = btnPost.Get()) post->GetGameObject().SetActive(false);
    LoginButtonSet(true);
  }
}

void UIOption::LoginButtonSet(bool isLogin) {
  UIMenuButton* b = btnLogin.Get();
  if (b == nullptr) return;
  b->SetText(LanguageData::LoadStr(isLogin ? "log_in" : "log_out"),
             isLogin ? kLoginColor : kLogoutColor);
  if (auto* image = b->GetComponent<engine::Image>()) {
    Extensions::SetImgSprite(*image, isLogin ? kLoginSprite : kLogoutSprite, !isLogin);
  }
}

void UIOption::LoadStringData() {
  auto text = [](const engine::Ref<engine::Text>& label, std::string_view key) {
    if (engine::Text* t = label.Get()) t->SetText(LanguageData::LoadStr(key));
  };
  text(title, "settings");
  text(language, "language");
  text(saveText, "save_notice");
  auto button = [](const engine::Ref<UIMenuButton>& b, std::string_view key) {
    if (UIMenuButton* m = b.Get()) m->SetText(LanguageData::LoadStr(key));
  };
  button(btnContact, "inquiry");
  button(btnPost, "post");
  button(btnSave, "save");
  button(btnLoad, "load");
  button(btnLogin, "log_in");
  if (UIMenuButton* lang = btnLanguage.Get()) lang->SetText(CurrentLanguageLabel());
  const auto rows = OtherLanguages();
  for (std::size_t i = 0; i < listLangButtonDP.size() && i < rows.size(); ++i) {
    if (engine::GameObject* b = listLangButtonDP[i].Get()) {
      BindLanguageButton(*b, rows[i].first, rows[i].second);
    }
  }
}

void UIOption::ReLoadUI() {
  LoadStringData();
  UpdateButton();
}

void UIOption::UpdateData() {
  if (PopupOption* login = popupLogin.Get();
      login != nullptr && login->GetGameObject().ActiveSelf()) {
    if (UIMenuButton* close = login->buttonClose.Get()) close->PlayAction();
  }
  LoadStringData();
  UpdateButton();
}

engine::Transform* UIOption::GetLoginButton() const {
  UIMenuButton* b = btnLogin.Get();
  return b != nullptr ? &b->GetTransform() : nullptr;
}

}  // namespace game
