#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/LanguageData.h"
#include "engine/Config.h"
#include "engine/FakeDevice.h"
#include "engine/Image.h"
#include "engine/Services.h"
#include "engine/UIDriver.h"
#include "ui/ScreenHarness.h"
#include "ui/common/PopupButton.h"
#include "ui/common/PopupGameService.h"
#include "ui/common/PopupNewVersion.h"

namespace game {
namespace {

using testing::ScreenTest;

class StartUpPopupTest : public ScreenTest {
 protected:
  // The terms pop-up as a new player first sees it.
  PopupGameService* Terms() {
    Reset();
    StartData();
    PopupGameService* terms = h.TermsPopup();
    terms->GetGameObject().SetActive(true);
    h.world->Tick();
    return terms;
  }
  static bool Marked(const engine::Ref<PopupButton>& box) {
    return box->_childImage->GetGameObject().ActiveSelf();
  }
};

TEST_F(StartUpPopupTest, ConfirmWorksExactlyWhenBothTermsAreTicked) {
  // Ticks by the words next to each box; after them the three marks and whether confirm is
  // usable.
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    bool all, first, second, confirm;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, false, false, false, false},
      {"one", {"terms_of_use"}, false, true, false, false},
      {"both singles", {"terms_of_use", "the_personal_info"}, false, true, true, true},
      {"all after both",
       {"terms_of_use", "the_personal_info", "totally_agree"},
       true,
       true,
       true,
       true},
      {"all", {"totally_agree"}, true, true, true, true},
      {"all, then one off", {"totally_agree", "terms_of_use"}, true, false, true, false},
      {"all twice", {"totally_agree", "totally_agree"}, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PopupGameService* terms = Terms();
    engine::UIDriver ui = Driver();
    for (const std::string& key : c.keys) ui.TapText(LanguageData::LoadStr(key));
    EXPECT_EQ(Marked(terms->btnAllCheck), c.all);
    EXPECT_EQ(Marked(terms->btnCheck1), c.first);
    EXPECT_EQ(Marked(terms->btnCheck2), c.second);
    EXPECT_EQ(terms->btnConfirm->_isEnable, c.confirm);
    EXPECT_EQ(terms->btnConfirm->GetComponent<engine::Image>()->GetMaterial() != nullptr,
              !c.confirm);

    ui.TapText(LanguageData::LoadStr("check"));
    EXPECT_EQ(terms->GetGameObject().ActiveSelf(), !c.confirm);
    EXPECT_EQ(data->all_data.user->confirmTime != engine::DateTime::MinValue, c.confirm);
  }
}

TEST_F(StartUpPopupTest, TheReadButtonsOpenThePagesInThePlayersLanguage) {
  engine::Config config;
  config.Override(engine::ConfigKeys::kTermsOfUseUrl, "https://example.org/terms");
  config.Override(engine::ConfigKeys::kTermsOfUseKoUrl, "https://example.org/ko/terms");
  config.Override(engine::ConfigKeys::kPrivacyUrl, "https://example.org/privacy");
  config.Override(engine::ConfigKeys::kPrivacyKoUrl, "https://example.org/ko/privacy");
  engine::Services::SetConfig(config);
  struct Case {
    const char* language;
    std::vector<std::string> urls;
  };
  for (const Case& c :
       std::vector<Case>{{"ko", {"https://example.org/ko/terms", "https://example.org/ko/privacy"}},
                         {"en", {"https://example.org/terms", "https://example.org/privacy"}},
                         {"fr", {"https://example.org/terms", "https://example.org/privacy"}}}) {
    SCOPED_TRACE(c.language);
    PopupGameService* terms = Terms();
    data->all_data.option->language = c.language;
    h.device->openedUrls.clear();
    Driver().Tap(terms->btnLink1->GetGameObject());
    Driver().Tap(terms->btnLink2->GetGameObject());
    EXPECT_EQ(h.device->openedUrls, c.urls);
  }
}

TEST_F(StartUpPopupTest, TheNewVersionPromptOpensTheStorePageOnceATapHoweverOftenItWasShown) {
  engine::Config config;
  config.Override(engine::ConfigKeys::kStorePageUrl, "https://example.org/store");
  engine::Services::SetConfig(config);
  PopupNewVersion* prompt = BuildPopupNewVersion(Root());
  engine::UIDriver ui = Driver();
  for (int shown = 0; shown < 2; ++shown) {
    prompt->GetGameObject().SetActive(true);
    EXPECT_TRUE(ui.Shows(LanguageData::LoadStr("update_ment_1")));
    ui.TapText(LanguageData::LoadStr("later"));
    EXPECT_FALSE(prompt->GetGameObject().ActiveSelf());
  }
  prompt->GetGameObject().SetActive(true);
  ui.TapText(LanguageData::LoadStr("update"));
  EXPECT_FALSE(prompt->GetGameObject().ActiveSelf());
  EXPECT_EQ(h.device->openedUrls, (std::vector<std::string>{"https://example.org/store"}));
}

}  // namespace
}  // namespace game
