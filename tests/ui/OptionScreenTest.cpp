/*
 * Drives the options screen as a guest, as a signed-in player and as a player with only a stored
 * id, and checks the id line, the sign-in button and the pop-ups it leads to. What the screen
 * shows depends on two things the tests set apart: the login id in the player data and the login
 * flag on the server manager. The option switches, the language list and the account name prompt
 * are tested by tapping nodes by path and reading the data back.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScreenHarness.h"
#include "connection/ServerManager.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "ui/common/UIMenuButton.h"
#include "ui/option/PopupOption.h"
#include "ui/option/UIAccountPrompt.h"
#include "ui/option/UIOption.h"

namespace game {
namespace {

// The options screen over a new player's data, opened as the HUD opens it.
class OptionScreenTest : public testing::ScreenTest {
 protected:
  void SetUp() override {
    StartData();
    option = BuildUIOption(Root());
  }
  // Activates the screen and then runs one tick before anything is read. A test that needs a
  // certain login state sets it before this call.
  void Open() {
    option->GetGameObject().SetActive(true);
    h.world->Tick();
  }
  std::string Id() const { return option->uId.Get()->GetText(); }
  std::string LoginText() const { return testing::ShownText(option->btnLogin.Get()); }
  std::string LoginSprite() const {
    const auto* image = option->btnLogin.Get()->GetComponent<engine::Image>();
    return image->GetSprite() ? image->GetSprite()->path : "";
  }
  bool Shown(const engine::Ref<PopupOption>& popup) const { return testing::Shown(popup.Get()); }
  // Accepts null, and asks for the whole parent chain: a node that is active under an inactive
  // parent does not count as shown.
  static bool Shown(const engine::GameObject* node) {
    return node != nullptr && node->ActiveInHierarchy();
  }

  UIOption* option = nullptr;
};

TEST_F(OptionScreenTest, AGuestIsOfferedTheSignInAndEveryCloudButtonLeadsToIt) {
  Open();
  EXPECT_EQ(Id(), "UID: Guest");
  EXPECT_EQ(LoginText(), LanguageData::LoadStr("log_in"));
  EXPECT_EQ(LoginSprite(), UIOption::kLoginSprite);
  // rfind with start 0 can only match at the very beginning, so this checks the prefix and leaves
  // the version number open.
  EXPECT_EQ(option->version.Get()->GetText().rfind("Ver. ", 0), 0u);

  for (const char* button :
       {"UIOption/pn/btnSave", "UIOption/pn/btnLoad", "UIOption/pn/btnLogin"}) {
    // Each round has to end with the pop-up and backdrop closed, since the next button is tapped
    // on the screen behind them.
    Driver().Tap(button);
    ASSERT_TRUE(Shown(option->popupLogin)) << button;
    EXPECT_TRUE(Shown(option->bg.Get()));
    // Never signed in: the tall pop-up with the sign-in reward's note.
    EXPECT_EQ(dynamic_cast<engine::RectTransform&>(option->popupLogin.Get()->GetTransform())
                  .SizeDelta()
                  .y,
              PopupOption::kTallHeight);
    EXPECT_TRUE(Driver().Shows(LanguageData::LoadStr("account_reward_ment")));
    Driver().Tap("popupLogin/buttonClose");
    EXPECT_FALSE(Shown(option->popupLogin));
    EXPECT_FALSE(Shown(option->bg.Get())) << button;
  }

  // Contact asks to sign in first; its confirm goes on to the sign-in, backdrop kept.
  Driver().Tap("UIOption/pn/btnContact");
  ASSERT_TRUE(Shown(option->popupContact));
  Driver().Tap("popupContact/buttonConfirm");
  EXPECT_FALSE(Shown(option->popupContact));
  EXPECT_TRUE(Shown(option->popupLogin));
  EXPECT_TRUE(Shown(option->bg.Get()));
}

TEST_F(OptionScreenTest, ASignedInPlayerSeesTheIdAndTheSignOutAndAStoredIdGetsTheShortSignIn) {
  data->SetUserLoginId("uid-7");
  // Both the id and the flag are needed to appear signed in. The steps below take away one at a
  // time: first the id with the flag still true, then the flag with the id stored again.
  auto* server = h.world->CreateGameObject("ServerManager")->AddComponent<ServerManager>();
  server->isLogin = true;
  Open();
  EXPECT_EQ(Id(), "UID: uid-7");
  EXPECT_EQ(LoginText(), LanguageData::LoadStr("log_out"));
  EXPECT_EQ(LoginSprite(), UIOption::kLogoutSprite);

  // Signed in but without an id, the screen shows the guest.
  data->LogoutUserId();
  option->UpdateData();
  EXPECT_EQ(Id(), "UID: Guest");

  // An id stored from an earlier run: no reward note.
  data->SetUserLoginId("uid-7");
  server->isLogin = false;
  // The screen is not refreshed after the flag changes, so the tap itself has to go by the current
  // login state.
  Driver().Tap("UIOption/pn/btnLogin");
  ASSERT_TRUE(Shown(option->popupLogin));
  EXPECT_EQ(
      dynamic_cast<engine::RectTransform&>(option->popupLogin.Get()->GetTransform()).SizeDelta().y,
      PopupOption::kShortHeight);
  EXPECT_FALSE(Driver().Shows(LanguageData::LoadStr("account_reward_ment")));
  // A refresh after a sync reply closes the sign-in pop-up.
  option->UpdateData();
  EXPECT_FALSE(Shown(option->popupLogin));
}

TEST_F(OptionScreenTest, TogglesSwitchTheirOptionAndTheLanguageListOffersTheOthers) {
  Open();
  // Index 3 is left out; its entry in the names array is an empty placeholder that keeps the other
  // names at their own option index.
  for (int index : {0, 1, 2, 4}) {
    const bool before = data->GetOptionData(index);
    const char* names[] = {"opVibe", "opEft", "opSound", "", "opPush"};
    Driver().Tap(std::string("UIOption/pn/") + names[index]);
    EXPECT_NE(data->GetOptionData(index), before) << names[index];
  }
  Driver().Tap("UIOption/pn/btnLanguage");
  ASSERT_TRUE(Shown(option->languagePanel.Get()));
  ASSERT_FALSE(option->listLangButtonDP.empty());
  // The cell carries its language code in commonTextData. The current language must not be among
  // the offers, so the first cell is already a different one, and tapping it both switches the
  // language and closes the panel.
  engine::GameObject* other = option->listLangButtonDP.front().Get();
  const std::string code = other->GetComponent<UIMenuButton>()->commonTextData;
  EXPECT_NE(code, data->GetUserLangData());
  Driver().Tap(*other);
  EXPECT_EQ(data->GetUserLangData(), code);
  EXPECT_FALSE(Shown(option->languagePanel.Get()));
}

TEST_F(OptionScreenTest, TheAccountPromptTakesATypedNameOrACancel) {
  Open();
  // The argument true includes inactive objects, which is needed because the prompt is not showing
  // before Ask.
  UIAccountPrompt* prompt = h.world->FindObjectOfType<UIAccountPrompt>(true);
  ASSERT_NE(prompt, nullptr);
  auto named = prompt->Ask();
  // The space and the exclamation mark are dropped, and the backspace removes the x: "mi", "mia",
  // "miax", "mia". The next call to Type adds to this text instead of replacing it.
  prompt->Type("mi a!x\b");
  EXPECT_EQ(prompt->Name(), "mia");
  prompt->Type("@x.org");
  Driver().Tap("UIAccountPrompt/panel/buttonConfirm");
  h.world->Tick(2);
  ASSERT_TRUE(named.IsDone());
  EXPECT_EQ(named.Result(), "mia@x.org");
  EXPECT_FALSE(testing::Shown(prompt));

  auto cancelled = prompt->Ask();
  prompt->Type("ned");
  Driver().Tap("UIAccountPrompt/panel/buttonCancel");
  h.world->Tick(2);
  ASSERT_TRUE(cancelled.IsDone());
  // Cancel gives no value at all, even though a name had been typed, so a caller can tell it from
  // an empty name.
  EXPECT_EQ(cancelled.Result(), std::nullopt);
}

}  // namespace
}  // namespace game
