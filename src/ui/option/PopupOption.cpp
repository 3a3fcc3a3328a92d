#include "ui/option/PopupOption.h"

#include <fmt/format.h>

#include <string>

#include "connection/ServerManager.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "engine/Analytics.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "stage/StageManager.h"
#include "ui/common/UIMenuButton.h"
#include "ui/option/UIOption.h"

namespace game {

namespace {

// The language texts hold their value as "{0}".
std::string WithValue(std::string text, const std::string& value) {
  if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.Get()) t->SetText(text);
}

void SetText(const engine::Ref<UIMenuButton>& button, const std::string& text) {
  if (UIMenuButton* b = button.Get()) b->SetText(text);
}

}  // namespace

std::string_view NameOf(PopupOptionType type) {
  switch (type) {
    case PopupOptionType::Quality:
      return "Quality";
    case PopupOptionType::Save:
      return "Save";
    case PopupOptionType::Load:
      return "Load";
    case PopupOptionType::Login:
      return "Login";
    case PopupOptionType::Post:
      return "Post";
    case PopupOptionType::LoginAlert:
      return "LoginAlert";
    case PopupOptionType::Logout:
      return "Logout";
  }
  return "Unknown";
}

void PopupOption::Hide() {
  GetGameObject().SetActive(false);
}

void PopupOption::Awake() {
  UIScrollView::Awake();
  if (awoken_) return;
  awoken_ = true;
  uiOption = GetComponentInParent<UIOption>(true);
  engine::Ref<PopupOption> self(this);
  auto bg = [self](bool shown) {
    PopupOption* p = self.Get();
    if (p == nullptr) return;
    if (UIOption* o = p->uiOption.Get()) o->SetBg(shown);
  };
  if (UIMenuButton* close = buttonClose.Get()) {
    close->SetCloseUI(&GetGameObject());
    close->SetAction([bg] { bg(false); });
  }
  UIMenuButton* confirm = buttonConfirm.Get();
  auto onConfirm = [confirm](std::function<void()> action) {
    if (confirm != nullptr) confirm->SetAction(std::move(action));
  };
  switch (type) {
    case PopupOptionType::Quality:
      onConfirm([bg] { bg(false); });
      onConfirm([self] {
        PopupOption* p = self.Get();
        if (UIOption* o = p != nullptr ? p->uiOption.Get() : nullptr) o->ChangeOption(3);
      });
      if (UIMenuButton* cancel = buttonCancel.Get()) {
        cancel->SetAction([bg] { bg(false); });
        cancel->SetCloseUI(&GetGameObject());
      }
      break;
    case PopupOptionType::Save:
      onConfirm([self] {
        PopupOption* p = self.Get();
        if (DataManager* data = p != nullptr ? p->dataMgr.Get() : nullptr) data->OnClickSave();
      });
      onConfirm([bg] { bg(false); });
      onConfirm([self] {
        if (PopupOption* p = self.Get()) p->Hide();
      });
      break;
    case PopupOptionType::Load:
      onConfirm([self] {
        PopupOption* p = self.Get();
        if (DataManager* data = p != nullptr ? p->dataMgr.Get() : nullptr) data->OnClickLoad();
      });
      onConfirm([bg] { bg(false); });
      break;
    case PopupOptionType::Login:
      onConfirm([self] {
        if (PopupOption* p = self.Get()) p->OnButtonClicked();
      });
      break;
    case PopupOptionType::Post:
      break;
    case PopupOptionType::LoginAlert:
      onConfirm([bg] { bg(false); });
      onConfirm([self] {
        PopupOption* p = self.Get();
        if (p == nullptr) return;
        p->Hide();
        if (UIOption* o = p->uiOption.Get()) o->OpenPopup(PopupOptionType::Login, false);
      });
      break;
    case PopupOptionType::Logout:
      onConfirm([] { ServerManager::getInstance()->LogoutServer(); });
      break;
  }
}

void PopupOption::OnEnable() {
  DataManager* data = dataMgr.Get();
  const std::optional<std::string> cloud =
      data != nullptr ? data->GetServerInGameData() : std::nullopt;
  const bool hasCloud = cloud && !cloud->empty() && *cloud != "{}";
  auto lastSync = [data] {
    if (data == nullptr) return std::string();
    return data->GetLastSyncTime().ToLocalTime().Format("yyyy-MM-dd HH:mm:ss");
  };
  switch (type) {
    case PopupOptionType::Quality:
      SetText(subText, LanguageData::LoadStr("restart_ment"));
      SetText(buttonCancel, LanguageData::LoadStr("cancel"));
      SetText(buttonConfirm, LanguageData::LoadStr("check"));
      break;
    case PopupOptionType::Save:
      SetText(title, LanguageData::LoadStr("save"));
      SetText(subText, hasCloud ? WithValue(LanguageData::LoadStr("save_ment_2"), lastSync())
                                : LanguageData::LoadStr("save_ment_1"));
      SetText(buttonConfirm, LanguageData::LoadStr("check"));
      break;
    case PopupOptionType::Load:
      SetText(title, LanguageData::LoadStr("load"));
      SetText(buttonConfirm, LanguageData::LoadStr("check"));
      if (hasCloud) {
        SetText(subText, WithValue(LanguageData::LoadStr("load_ment_1"), lastSync()));
      } else if (UIMenuButton* close = buttonClose.Get()) {
        // Nothing to load: the pop-up goes as it opens.
        close->PlayAction();
      }
      break;
    case PopupOptionType::Login: {
      SetText(title, LanguageData::LoadStr("log_in"));
      engine::GameObject* note = !espObjects.empty() ? espObjects.front().Get() : nullptr;
      if (note != nullptr) {
        if (auto* label = note->GetComponentInChildren<engine::Text>(true)) {
          label->SetText(LanguageData::LoadStr("account_reward_ment"));
        }
      }
      ServerManager* server = ServerManager::CheckInstance();
      const bool known =
          (server != nullptr && server->isLogin) || (data != nullptr && !data->GetUserId().empty());
      if (auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform())) {
        rect->SetSizeDelta({kWidth, known ? kShortHeight : kTallHeight});
      }
      if (note != nullptr) note->SetActive(!known);
      break;
    }
    case PopupOptionType::Post:
      SetText(title, LanguageData::LoadStr("post"));
      break;
    case PopupOptionType::LoginAlert:
      SetText(title, LanguageData::LoadStr("inquiry"));
      SetText(subText, LanguageData::LoadStr("inquiry_save"));
      SetText(buttonConfirm, LanguageData::LoadStr("check"));
      break;
    case PopupOptionType::Logout:
      break;
  }
  engine::Services::GetAnalytics().LogEvent("open_popup", fmt::format("option_{}", NameOf(type)));
}

void PopupOption::OnButtonClicked() {
  if (StageManager* stage = stageMgr.Get()) stage->SetThrobber(true);
  ServerManager* server = ServerManager::getInstance();
  engine::Task<> login = server->NewLoginServer();
  login.OnCompleted([state = std::weak_ptr(login.GetState())] {
    auto s = state.lock();
    if (!s || !s->error) return;
    try {
      std::rethrow_exception(s->error);
    } catch (const std::exception& e) {
      engine::Log::Error("The sign-in failed: {}", e.what());
    } catch (...) {
      engine::Log::Error("The sign-in failed");
    }
  });
}

}  // namespace game
