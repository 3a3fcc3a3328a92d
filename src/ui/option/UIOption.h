#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "ui/common/UIScrollView.h"
#include "ui/option/PopupOptionType.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class PopupOption;
class UIMenuButton;

// The options screen of the play scene: the option toggles, the language list, the user id
// and app version, the cloud save and load, the sign-in/sign-out button, contact and the
// video channel. It is the player's only way to the sign-in and the cloud save; its small
// pop-ups open behind a shared backdrop. The stage manager holds it and refreshes it through
// UpdateOptionUI, shown or not.
class UIOption : public UIScrollView {
 public:
  // The login button's looks offering to sign in and to sign out: picture and text colour
  // (0xRRGGBBAA). Sign-out keeps the white text of every saturated button.
  static constexpr std::string_view kLoginSprite = "UI/ui_btn_base_mint";
  static constexpr std::string_view kLogoutSprite = "UI/ui_btn_base_red";
  static constexpr std::uint32_t kLoginColor = 0x358C6AFF;
  static constexpr std::uint32_t kLogoutColor = 0xFFFFFFFF;
  // The template the language buttons are made from (a copy of btnLangeOption's look).
  static constexpr std::string_view kLanguageButtonTemplate = "UI/Option/LanguageButton";

  engine::Ref<UIMenuButton> btnLanguage;
  engine::Ref<UIMenuButton> btnContact;
  engine::Ref<UIMenuButton> btnSave;
  engine::Ref<UIMenuButton> btnLoad;
  engine::Ref<UIMenuButton> btnLogin;
  engine::Ref<UIMenuButton> btnPost;
  engine::Ref<UIMenuButton> btnClose;
  engine::Ref<UIMenuButton> opVibe;
  engine::Ref<UIMenuButton> opEft;
  engine::Ref<UIMenuButton> opSound;
  engine::Ref<UIMenuButton> opPush;
  engine::Ref<UIMenuButton> opQuality;
  engine::Ref<UIMenuButton> trdYoutube;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> language;
  engine::Ref<engine::Text> uId;
  engine::Ref<engine::Text> saveText;
  engine::Ref<engine::Text> version;
  engine::Ref<engine::GameObject> bg;
  engine::Ref<PopupOption> popupQuality;
  engine::Ref<PopupOption> popupLogin;
  engine::Ref<PopupOption> popupSave;
  engine::Ref<PopupOption> popupLoad;
  engine::Ref<PopupOption> popupPost;
  engine::Ref<PopupOption> popupContact;
  engine::Ref<engine::GameObject> languagePanel;
  engine::Ref<engine::GameObject> btnLangeOption;
  std::vector<engine::Ref<engine::GameObject>> listLangButtonDP;

  void ChangeOption(int optionIdx);
  void ChangeLanguage(const std::string& lang);
  void OpenPopup(PopupOptionType type, bool mentCheck = false);
  void SetBg(bool isVisible);
  // The login button: signs out at once when connected, else the login pop-up.
  void OpenPopupCheck();
  void OpenLanguagePopup();
  // The save and load buttons: their pop-up when connected, else the login pop-up.
  void ServerStateCheck(bool isSave);
  void CopyUserID();
  // The contact button: the support mail when connected, else the sign-in-first alert.
  void LoginStateCheck();
  void UpdateButton();
  // True: the button offers to sign in.
  void LoginButtonSet(bool isLogin);
  void LoadStringData();
  void ReLoadUI();
  // After a sign-out and after sync replies: closes a shown login pop-up, then redraws.
  void UpdateData();
  // Where the new account's gems fly from.
  engine::Transform* GetLoginButton() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void BindLanguageButton(engine::GameObject& button, const std::string& label,
                          const std::string& code);
  // The language rows other than the current one, in table order.
  std::vector<std::pair<std::string, std::string>> OtherLanguages() const;
  std::string CurrentLanguageLabel() const;
  bool awoken_ = false;
};

// The screen's node tree under `screens`, hidden, with its pop-ups.
UIOption* BuildUIOption(engine::Transform& screens);

}  // namespace game
