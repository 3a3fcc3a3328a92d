// The help character's screen, opened from the HUD and driven by taps on the simulated clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Extensions.h"
#include "data/Costume.h"
#include "data/DataManager.h"
#include "data/Help_Character.h"
#include "data/LanguageData.h"
#include "economy/AdManager.h"
#include "economy/AddDataManager.h"
#include "economy/CostumeDataManager.h"
#include "engine/FakeRewardedAds.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "scenarios/SampleStage.h"
#include "stage/StageManager.h"
#include "stage/characters/CharacterCostume.h"
#include "ui/ScreenHarness.h"
#include "ui/UIMain.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/UICostumeListDP.h"
#include "ui/package/PopupRewardInfo.h"
#include "ui/package/UIPackageInfo.h"
#include "ui/shop/UIHelpShop.h"

namespace game {
namespace {

using engine::TimeSpan;
using testing::Shown;
using testing::ShownText;

// Stage 1-1 of the sample data past the tutorial, with fake ads loaded at once.
class HelpShopTest : public ::testing::Test {
 protected:
  HelpShopTest() { Begin(); }

  // A fresh world and player (for tables of cases).
  void Begin() {
    // The old harness resets the services when it goes, the new one when it comes.
    stage.reset();
    stage = std::make_unique<testing::SampleStage>();
    data = stage->Start();
    ads = std::make_shared<engine::FakeRewardedAds>();
    engine::Services::SetAds(ads);
    AdManager::getInstance();
    stage->MoveTo(1, 1, 19);
    stage->SaveMenu(1, 1, /*learned=*/true);
  }

  void Enter() {
    StageManager* manager = stage->Enter(/*asNew=*/false);
    ASSERT_NE(manager, nullptr);
    hud = manager->GetMainUI();
    ASSERT_NE(hud, nullptr);
    shop = hud->HelpBossObj.Get();
    ASSERT_NE(shop, nullptr);
  }
  engine::World& World() { return *stage->h.world; }
  engine::UIDriver Finger() { return engine::UIDriver(World()); }
  engine::DateTime Now() { return World().GetClock().UtcNow(); }
  void Advance(double seconds) { World().Advance(seconds); }

  // Costumes 1, 2 and 3 of the sample catalogue (a hat, a tunic, an accessory) at grade 2,
  // levels 1, 3 and 5; the grade row pays 10 % plus 2 % a level.
  std::shared_ptr<Help_Character> Save(int count, double endsIn, double coolIn) {
    for (Costume_Grade& row : CostumeDataManager::getInstance()->listCostumeGrade) {
      if (row.grade == 2 && row.sub_grade == 0) {
        row.def_profit = 10;
        row.plus_profit = 2;
      }
    }
    auto help = std::make_shared<Help_Character>();
    help->charIdx = 2;
    help->endTime = Now() + TimeSpan::FromSeconds(endsIn);
    help->coolTime = Now() + TimeSpan::FromSeconds(coolIn);
    help->count = count;
    help->costumes = MakeSaveList<Costume>();
    for (int n = 1; n <= 3; ++n) {
      auto c = std::make_shared<Costume>();
      c->costumeNum = n;
      c->grade = 2;
      c->slot = n;
      c->level = 2 * n - 1;
      help->costumes->push_back(c);
    }
    data->SetUserHelpData(help);
    return help;
  }

  UIHelpShop& Open() {
    Finger().Tap(hud->helpBoss->GetGameObject());
    EXPECT_TRUE(Shown(shop));
    return *shop;
  }
  void Tap(const engine::Ref<UIMenuButton>& button) { Finger().Tap(button->GetGameObject()); }
  engine::Vector2 PanelSize() const {
    return static_cast<engine::RectTransform&>(shop->mainPanel->GetTransform()).SizeDelta();
  }
  std::string TextOf(const engine::Image* panel, std::size_t i) const {
    auto texts = panel->GetGameObject().GetComponentsInChildren<engine::Text>(true);
    return i < texts.size() ? texts[i]->GetText() : std::string();
  }
  std::vector<std::string> ShownAbilities() const {
    std::vector<std::string> out;
    for (const auto& row : shop->listAbilityDP) {
      if (Shown(&row->GetTransform())) out.push_back(ShownText(&row->GetTransform()));
    }
    return out;
  }
  // The buttons shown, in the order invite, give up, request, close.
  std::vector<bool> Buttons() const {
    return {Shown(shop->buttonRent.Get()), Shown(shop->buttonCancel.Get()),
            Shown(shop->buttonAdd.Get()), Shown(shop->buttonClose.Get())};
  }

  std::shared_ptr<engine::FakeRewardedAds> ads;
  std::unique_ptr<testing::SampleStage> stage;
  DataManager* data = nullptr;
  UIMain* hud = nullptr;
  UIHelpShop* shop = nullptr;
};

TEST_F(HelpShopTest, TheInvitationShowsWhoComesAndHiresItThenTheVisitCountsDownToTheOffer) {
  // Invited before, its cool-down still running: the same character is shown again.
  std::shared_ptr<Help_Character> help = Save(0, -10, 600);
  ASSERT_NO_FATAL_FAILURE(Enter());
  Open();
  EXPECT_EQ(
      ShownText(shop->characterName.Get()),
      LanguageData::LoadStr(AddDataManager::getInstance()->GetHelpCharacterBaseData(2)->boss_name));
  EXPECT_EQ(ShownText(shop->rate.Get()), "+42%");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ShownText(&shop->costumeDPs[i]->GetTransform()), "Lv." + std::to_string(2 * i + 1));
  }
  // Dressed in its three costumes on the screen picture.
  const CharacterCostume& dressed = *shop->character;
  for (const engine::Image* layer :
       {dressed.costumeHat.Get(), dressed.costumeTunic.Get(), dressed.costumeAcc.Get()}) {
    EXPECT_TRUE(Shown(layer));
    ASSERT_NE(layer->GetSprite(), nullptr);
    EXPECT_EQ(layer->GetSprite()->path.rfind("Object/Costume/", 0), 0u);
  }
  // The grade-2 abilities first (dish price 5, amazing tip 6, all cooking speed 4), then the
  // grade-1 ones.
  const std::vector<std::string> abilities = ShownAbilities();
  ASSERT_EQ(abilities.size(), 6u);
  EXPECT_EQ(abilities[0], LanguageData::LoadStr("cos_option_9") + " +5%");
  EXPECT_EQ(abilities[5], LanguageData::LoadStr("cos_option_12") + " +2%");
  EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(PanelSize(), UIHelpShop::kPanelSize);
  EXPECT_EQ(ShownText(shop->buttonRent.Get()), LanguageData::LoadStr("invite"));

  Tap(shop->buttonRent);
  EXPECT_FALSE(Shown(shop));
  EXPECT_EQ(help->count, 1);
  EXPECT_NEAR((help->endTime - Now()).TotalSeconds(), 300, 0.5);
  EXPECT_TRUE(StageManager::CheckInstance()->IsSalesInStage());

  // The visit shortened to keep the test quick; the floor reads the same record.
  help->endTime = Now() + TimeSpan::FromSeconds(20);
  Advance(3);
  Open();
  EXPECT_TRUE(Shown(shop->timePanel.Get()));
  EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false, true}));
  const std::string shown = ShownText(shop->timePanel.Get());
  const TimeSpan left = help->endTime - Now();
  EXPECT_TRUE(shown == Extensions::ToTimeString(left) ||
              shown == Extensions::ToTimeString(left + TimeSpan::FromSeconds(1)))
      << shown;
  // Reopened: the abilities are the same rows again, not new ones.
  EXPECT_EQ(shop->listAbilityDP.size(), 6u);

  // Still open when the visit ends: the screen turns into the offer by itself.
  Advance(left.TotalSeconds() + 1.5);
  ASSERT_TRUE(Shown(shop));
  EXPECT_TRUE(Shown(shop->expPanel2.Get()));
  EXPECT_FALSE(Shown(shop->timePanel.Get()));
  EXPECT_EQ(TextOf(shop->expPanel2.Get(), 0), LanguageData::LoadStr("god_of_sales_ment_1"));
  EXPECT_EQ(TextOf(shop->expPanel2.Get(), 1), LanguageData::LoadStr("god_of_sales_ment_2"));
  EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(PanelSize(), UIHelpShop::kOfferSize);
}

// How the extension ends, by the ad-skip purchase and what the ad does.
TEST_F(HelpShopTest, TheRequestExtendsTheFinishedVisitOnlyWhenTheAdPaysOrIsSkipped) {
  using Outcome = engine::FakeRewardedAds::ShowOutcome;
  struct Case {
    const char* what;
    bool adSkip;
    Outcome outcome;
    int shows;
    bool extended;
  };
  for (const Case& c : {Case{"ad watched", false, Outcome::Grant, 1, true},
                        Case{"ad closed early", false, Outcome::CloseWithoutReward, 1, false},
                        Case{"ad-skip purchase", true, Outcome::Grant, 0, true}}) {
    SCOPED_TRACE(c.what);
    Begin();
    std::shared_ptr<Help_Character> help = Save(1, -5, 1700);
    if (c.adSkip) data->AdSkip();
    ads->showOutcome = c.outcome;
    ASSERT_NO_FATAL_FAILURE(Enter());
    Open();
    ASSERT_TRUE(Shown(shop->buttonAdd.Get()));
    Tap(shop->buttonAdd);
    Advance(0.5);
    EXPECT_FALSE(Shown(shop));
    EXPECT_EQ(ads->showCount, c.shows);
    EXPECT_EQ(help->count, c.extended ? 2 : 1);
    if (c.extended) {
      EXPECT_GT((help->endTime - Now()).TotalSeconds(), 298);
    } else {
      EXPECT_LT(help->endTime, Now());
      // The offer stands: the screen offers it again.
      Open();
      EXPECT_TRUE(Shown(shop->buttonAdd.Get()));
    }
  }
}

TEST_F(HelpShopTest, AHeldAdPaysOneExtensionHoweverOftenTheOfferIsRequested) {
  std::shared_ptr<Help_Character> help = Save(1, -5, 1700);
  ads->showOutcome = engine::FakeRewardedAds::ShowOutcome::Hold;
  ASSERT_NO_FATAL_FAILURE(Enter());
  Open();
  Tap(shop->buttonAdd);
  // Not paid yet: the record is untouched and the offer is still open.
  EXPECT_EQ(help->count, 1);
  Open();
  Tap(shop->buttonAdd);
  EXPECT_EQ(ads->showCount, 1);
  ads->GrantHeld();
  Advance(0.5);
  EXPECT_EQ(help->count, 2);
  EXPECT_GT((help->endTime - Now()).TotalSeconds(), 298);
}

TEST_F(HelpShopTest, GivingUpEndsTheOfferAndTheCoolDownCountsToZeroThenANewOneIsRolled) {
  std::shared_ptr<Help_Character> help = Save(1, -5, 1250);
  const engine::DateTime ended = help->endTime;
  ASSERT_NO_FATAL_FAILURE(Enter());
  Open();
  Tap(shop->buttonCancel);
  EXPECT_FALSE(Shown(shop));
  EXPECT_EQ(help->count, 2);
  EXPECT_EQ(help->endTime, ended);
  // The figure goes home once the offer is answered.
  ASSERT_TRUE(stage->RunUntil([] { return !StageManager::CheckInstance()->IsSalesInStage(); }, 5));

  Open();
  EXPECT_EQ(PanelSize(), UIHelpShop::kCoolSize);
  EXPECT_TRUE(Shown(shop->coolTimePanel.Get()));
  EXPECT_TRUE(Shown(shop->emptyCharacter.Get()));
  EXPECT_FALSE(Shown(shop->character.Get()));
  EXPECT_FALSE(Shown(shop->characterName.Get()));
  EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(TextOf(shop->coolTimePanel.Get(), 0), LanguageData::LoadStr("god_of_sales_no"));
  EXPECT_EQ(TextOf(shop->coolTimePanel.Get(), 1), LanguageData::LoadStr("invite_next_time"));
  const TimeSpan left = help->coolTime - Now();
  const std::string shown = TextOf(shop->coolTimePanel.Get(), 2);
  EXPECT_TRUE(shown == Extensions::ToTimeString(left) ||
              shown == Extensions::ToTimeString(left + TimeSpan::FromSeconds(1)))
      << shown;

  // The countdown ends at zero, and the screen then shows the next help character.
  help->coolTime = Now() + TimeSpan::FromSeconds(4);
  Advance(5.5);
  ASSERT_TRUE(Shown(shop));
  EXPECT_EQ(TextOf(shop->coolTimePanel.Get(), 2), Extensions::ToTimeString(0));
  EXPECT_FALSE(Shown(shop->coolTimePanel.Get()));
  std::shared_ptr<Help_Character> next = data->GetUserHelpData();
  ASSERT_NE(next, help);
  EXPECT_EQ(next->count, 0);
  EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(PanelSize(), UIHelpShop::kPanelSize);
}

TEST_F(HelpShopTest, AnUnansweredOfferClosesWhenTwentyMinutesOfCoolTimeAreLeft) {
  std::shared_ptr<Help_Character> help = Save(1, -5, 1210);
  ASSERT_NO_FATAL_FAILURE(Enter());
  Open();
  ASSERT_TRUE(Shown(shop->expPanel2.Get()));
  Advance(8);
  EXPECT_EQ(help->count, 1);
  EXPECT_TRUE(Shown(shop->expPanel2.Get()));
  Advance(3);
  EXPECT_EQ(help->count, 2);
  EXPECT_FALSE(Shown(shop->expPanel2.Get()));
  EXPECT_FALSE(Shown(shop->buttonAdd.Get()));
  EXPECT_TRUE(Shown(shop->buttonClose.Get()));

  // Opened after the offer's end, it never shows the offer.
  Save(1, -5, 1000);
  shop->GetGameObject().SetActive(false);
  Open();
  EXPECT_FALSE(Shown(shop->expPanel2.Get()));
  EXPECT_EQ(data->GetUserHelpData()->count, 2);
}

TEST_F(HelpShopTest, ARecordWithoutCostumesShowsThePlaceholderAndNoInvitation) {
  std::shared_ptr<Help_Character> help = Save(0, -10, 600);
  help->costumes = nullptr;
  ASSERT_NO_FATAL_FAILURE(Enter());
  Open();
  EXPECT_TRUE(Shown(shop->emptyCharacter.Get()));
  EXPECT_FALSE(Shown(shop->character.Get()));
  EXPECT_EQ(ShownText(shop->rate.Get()), "0%");
  EXPECT_TRUE(ShownAbilities().empty());
  EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false, true}));
  Tap(shop->buttonClose);
  EXPECT_FALSE(Shown(shop));
}

TEST_F(HelpShopTest, ACostumeCellIsTheWardrobesCellAndATapOpensThatCostumesInfo) {
  Save(0, -10, 600);
  ASSERT_NO_FATAL_FAILURE(Enter());
  Open();
  Tap(shop->buttonClose);
  Open();
  const CostumeDataManager& costumes = *CostumeDataManager::getInstance();
  const UICostumeListDP& cell = *shop->costumeDPs[1];
  // The grade's frame and the costume's icon at that grade, as the wardrobe shows them.
  EXPECT_EQ(cell.GetGameObject().GetComponent<engine::Image>()->GetSprite()->path,
            "UI/costume/back_grade_2");
  EXPECT_EQ(cell.costumeImg->GetSprite()->path,
            "UI/Costume/icon/" + costumes.GetCostumeInfo(2, 2).img);
  EXPECT_EQ(cell.currentCostume->level, 3);

  Finger().Tap(cell.GetGameObject());
  const int idx = costumes.GetCostumeDataByNum(2, 2, 0)->idx;
  UIPackageInfo* host = StageManager::CheckInstance()->packageInfo.Get();
  ASSERT_NE(host, nullptr);
  const PopupRewardInfo* panel = host->GetComponentInChildren<PopupRewardInfo>(true);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(Shown(panel));
  EXPECT_EQ(panel->rewardType, 4);
  EXPECT_EQ(panel->rewardValue, idx);
  EXPECT_EQ(panel->costumelevel, 3);
}

}  // namespace
}  // namespace game
