// The stage scene's HUD, driven through its scene and the UI driver on the simulated clock.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Extensions.h"
#include "data/AdBoostData.h"
#include "data/DataManager.h"
#include "data/Efficient.h"
#include "data/Help_Character.h"
#include "data/RShopBag.h"
#include "data/ShoppingBag.h"
#include "data/Toy_Data.h"
#include "economy/AdManager.h"
#include "economy/PackageDataManager.h"
#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/FakeRewardedAds.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "scenarios/SampleStage.h"
#include "stage/ObjectEffect.h"
#include "stage/StageManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/ScreenHarness.h"
#include "ui/UIMain.h"
#include "ui/common/UIMenuButton.h"
#include "ui/package/UIGacha.h"
#include "ui/package/UIPackageShop.h"
#include "ui/shop/UIManagement.h"

namespace game {
namespace {

using engine::TimeSpan;
using testing::Shown;
using testing::ShownText;

std::string SpriteOf(const engine::Component* part) {
  const auto* image = part ? part->GetGameObject().GetComponent<engine::Image>() : nullptr;
  return image && image->GetSprite() ? image->GetSprite()->path : std::string();
}

engine::Vector2 Anchored(const engine::Component* part) {
  return static_cast<const engine::RectTransform&>(part->GetTransform()).AnchoredPosition();
}

// A player on stage 1-1 of the sample data at a tutorial step, with fake ads; the stage scene
// with its HUD is entered on demand.
class HudTest : public ::testing::Test {
 protected:
  HudTest() {
    engine::Services::SetAds(ads);
    data = stage.Start();
    // Up before the first offer, with an ad loaded.
    AdManager::getInstance();
    stage.MoveTo(1, 1, 19);
    stage.SaveMenu(1, 1, /*learned=*/true);
  }

  UIMain* Enter() {
    StageManager* manager = stage.Enter(/*asNew=*/false);
    EXPECT_NE(manager, nullptr);
    hud = manager ? manager->GetMainUI() : nullptr;
    EXPECT_NE(hud, nullptr);
    return hud;
  }
  engine::World& World() { return *stage.h.world; }
  engine::UIDriver Driver() { return engine::UIDriver(World()); }
  engine::DateTime Now() { return World().GetClock().UtcNow(); }
  void Advance(double seconds) { World().Advance(seconds); }
  User_Data& User() { return *data->all_data.user; }
  void OwnToy(Toy_Type type, float value) {
    auto toy = std::make_shared<Toy_Data>();
    toy->type = type;
    toy->level = 1;
    toy->value = value;
    data->AddUserData<Toy_Data>(toy);
  }

  std::shared_ptr<engine::FakeRewardedAds> ads = std::make_shared<engine::FakeRewardedAds>();
  testing::SampleStage stage;
  DataManager* data = nullptr;
  UIMain* hud = nullptr;
};

TEST_F(HudTest, ButtonsAreHiddenAtSetUpByTheSavedTutorialStep) {
  struct Case {
    int step;
    bool money, stageInfo, toy, boost, help, efficient;
  };
  const Case cases[] = {
      {0, false, false, false, false, false, false}, {2, true, false, false, false, false, false},
      {5, true, true, false, true, false, false},    {12, true, true, true, true, false, false},
      {13, true, true, true, true, true, false},     {16, true, true, true, true, true, false},
      {17, true, true, true, true, true, true},      {19, true, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    User().tutorialStep = c.step;
    ASSERT_NE(Enter(), nullptr);
    EXPECT_EQ(Shown(hud->dollar.Get()), c.money);
    EXPECT_EQ(Shown(hud->StageInfo.Get()), c.stageInfo);
    EXPECT_EQ(Shown(hud->Option.Get()), c.stageInfo);
    EXPECT_EQ(Shown(hud->Toy.Get()), c.toy);
    EXPECT_EQ(Shown(hud->Boost.Get()), c.boost);
    EXPECT_EQ(Shown(hud->helpBoss.Get()), c.help);
    EXPECT_EQ(Shown(hud->efficient.Get()), c.efficient);
    // The upgrade button waits for step 2's script, or step 3.
    const bool script =
        TutorialManager::CheckInstance() && TutorialManager::CheckInstance()->IsRunningTutorial();
    EXPECT_EQ(Shown(hud->Upgrade.Get()), c.step > 2 || (c.step == 2 && script));
  }
}

TEST_F(HudTest, TheMenuButtonsOpenTheirScreensByTaps) {
  ASSERT_NE(Enter(), nullptr);
  EXPECT_FALSE(hud->CheckActiveUI());
  Driver().Tap(hud->Toy.Get()->GetGameObject());
  EXPECT_TRUE(Shown(hud->ToyObj.Get()));
  EXPECT_TRUE(hud->CheckActiveUI());
  // The back key leaves the quit question to a floor without a screen on it: the toy screen
  // takes it and closes.
  engine::UIDriver driver = Driver();
  driver.Input().Back();
  Advance(0.1);
  EXPECT_FALSE(CommonPopupBase::CheckInstance()->IsShown());
  EXPECT_FALSE(Shown(hud->ToyObj.Get()));
  // The screen's close button puts it away again.
  Driver().Tap(hud->Toy.Get()->GetGameObject());
  EXPECT_TRUE(Shown(hud->ToyObj.Get()));
  Driver().Tap(
      hud->ToyObj.Get()->GetGameObject().GetTransform().Find("panel/buttonClose")->GetGameObject());
  EXPECT_FALSE(hud->CheckActiveUI());

  Driver().Tap(hud->packageShop.Get()->GetGameObject());
  EXPECT_TRUE(Shown(hud->PackageShopObj.Get()));
  // The package shop does not count as a screen that keeps the back key.
  EXPECT_FALSE(hud->CheckActiveUI());
}

TEST_F(HudTest, TheGoalGaugeFillsAndOnTheLastStageOffersTheClear) {
  ASSERT_NE(Enter(), nullptr);
  const int levels = OrderManager::CheckInstance()->GetCurrentAllFoodLevel();
  engine::GameObject* notice = &hud->Gift.Get()->GetTransform().GetChild(0)->GetGameObject();
  hud->goalLevel = static_cast<float>(levels * 2);
  hud->UpdateGoalGage();
  EXPECT_FLOAT_EQ(hud->energy.Get()->FillAmount(), 0.5f);
  EXPECT_FALSE(notice->ActiveSelf());

  hud->goalLevel = static_cast<float>(levels);
  hud->UpdateGoalGage();
  EXPECT_TRUE(notice->ActiveSelf());
  EXPECT_TRUE(Shown(hud->Gift.Get()));
  EXPECT_FALSE(Shown(hud->LastStage.Get()));

  // The last stage of the chain: the clear button takes the gift's place.
  data->location = 2;
  data->stage = 7;
  hud->UpdateGoalGage();
  EXPECT_FALSE(Shown(hud->Gift.Get()));
  EXPECT_TRUE(Shown(hud->LastStage.Get()));

  // A stage without a goal shows an empty gauge.
  hud->goalLevel = 0;
  hud->UpdateGoalGage();
  EXPECT_FLOAT_EQ(hud->energy.Get()->FillAmount(), 0.0f);
}

TEST_F(HudTest, DirectOffersFillTheColumnAndTheSlotAfterThemIsTheBagSlot) {
  ASSERT_NE(Enter(), nullptr);
  auto* packages = PackageDataManager::getInstance();
  std::vector<Package_Data> rows;
  for (int group : {1, 3}) {
    Package_Data p;
    p.os = 1;
    p.platform_share_num = 100 + group;
    p.best_eps_group = group;
    p.start = "2020-01-01 00:00:00";
    p.end = "2099-01-01 00:00:00";
    p.antecedent_package = "0";
    p.icon_image = "package_icon_" + std::to_string(group);
    p.page_os_share = 7;
    rows.push_back(p);
  }
  packages->listPackageData = rows;
  User().listShopBag->clear();
  auto today = data->GetDailyData<RShopBag>();
  ASSERT_NE(today, nullptr);
  today->adCount = 1;
  today->adPickTime = Now() - TimeSpan::FromHours(1);
  hud->UpdateMainUI();

  ASSERT_EQ(hud->directPackages.size(), 4u);
  EXPECT_EQ(SpriteOf(hud->directPackages[0].Get()), "UI/package/icon/package_icon_1");
  EXPECT_EQ(SpriteOf(hud->directPackages[1].Get()), "UI/package/icon/package_icon_3");
  EXPECT_EQ(SpriteOf(hud->directPackages[2].Get()), "UI/costume/shopping_icon_ad");
  EXPECT_TRUE(Shown(hud->directPackages[2].Get()));
  EXPECT_FALSE(Shown(hud->directPackages[3].Get()));

  Driver().Tap(hud->directPackages[0].Get()->GetGameObject());
  EXPECT_EQ(stage.h.analytics->Count("package"), 1);

  // Every slot an offer: no bag slot, and nothing written past the column.
  for (int group : {2}) {
    Package_Data p = rows[0];
    p.best_eps_group = group;
    rows.push_back(p);
  }
  packages->listPackageData = rows;
  hud->directPackages.resize(3);
  hud->UpdateMainUI();
  EXPECT_EQ(SpriteOf(hud->directPackages[2].Get()), "UI/package/icon/package_icon_3");
}

// The side columns stand over the floor's edges; on every sample stage the staff waiting for
// work, the main character at its place and the guests on the seats stay in view beside them.
TEST_F(HudTest, TheSideColumnsLeaveTheWaitingStaffTheMainCharacterAndTheSeatsInView) {
  auto bag = std::make_shared<ShoppingBag>();
  bag->bagType = 1;
  bag->quantity = 3;
  data->AddUserData<ShoppingBag>(bag);
  for (int location = 1; location <= 2; ++location) {
    for (int number = 1; number <= 7; ++number) {
      SCOPED_TRACE(fmt::format("stage {}-{}", location, number));
      stage.MoveTo(location, number, 19);
      stage.SaveMenu(number, 1, /*learned=*/true);
      ASSERT_NE(Enter(), nullptr);
      hud->UpdateMainUI();
      // Every button the columns can show, the special reward's too while it runs.
      hud->specialReward.Get()->GetGameObject().SetActive(true);
      std::vector<const engine::Transform*> column;
      for (const auto* button :
           {hud->shoppingBag.Get(), hud->Boost.Get(), hud->efficient.Get(), hud->helpBoss.Get(),
            hud->specialReward.Get(), hud->specialShop.Get()}) {
        ASSERT_TRUE(Shown(button));
        column.push_back(&button->GetTransform());
      }
      int offers = 0;
      for (const auto& offer : hud->directPackages) {
        column.push_back(&offer.Get()->GetTransform());
        offers += Shown(offer.Get());
      }
      // The sample table's three offers and the bag slot after them.
      ASSERT_EQ(offers, 4);

      StageManager* manager = StageManager::CheckInstance();
      std::vector<engine::Vector3> places;
      for (const auto& slots : {manager->Chef_Start_Position, manager->Serv_Start_Position}) {
        for (const engine::Transform* slot : slots.Get()->Children()) {
          places.push_back(slot->Position());
        }
      }
      ASSERT_GE(places.size(), 4u);
      // The main character, the first of the figures, where the stage puts it.
      places.push_back(manager->Characters->GetChild(0)->Position());
      for (const auto& chair : manager->Chairs) places.push_back(chair->CPosition->Position());

      const engine::Camera* camera = engine::Camera::Main();
      ASSERT_NE(camera, nullptr);
      // The column's button over any part of a figure's body (0.8 wide and 1.2 high about
      // its place, all but its outline), or none.
      auto covering = [&](engine::Vector3 at) -> std::string {
        for (float dx : {-0.35f, 0.0f, 0.35f}) {
          for (float dy : {-0.55f, 0.0f, 0.55f}) {
            const engine::Vector3 p = camera->WorldToScreenPoint(at + engine::Vector3{dx, dy, 0});
            for (const engine::RaycastResult& hit :
                 World().Extension<engine::EventSystem>().RaycastAll({p.x, p.y})) {
              for (const engine::Transform* button : column) {
                if (hit.gameObject->GetTransform().IsChildOf(*button)) {
                  return button->GetGameObject().Name();
                }
              }
            }
          }
        }
        return {};
      };
      for (const engine::Vector3& at : places) {
        EXPECT_EQ(covering(at), "") << "over the figure at " << at.x << ", " << at.y;
      }
    }
  }
}

TEST_F(HudTest, TheAdBagWaitsForItsCoolDownAndIsGrantedOnceIntoABagRecordMadeForIt) {
  data->xmlLoader->etcDoc.child("Root").child("ggacha_shopping_bag").text().set("3,600");
  ASSERT_NE(Enter(), nullptr);
  PackageDataManager::getInstance()->listPackageData.clear();
  User().listShopBag->clear();
  auto today = data->GetDailyData<RShopBag>();
  ASSERT_NE(today, nullptr);
  today->adCount = 2;
  UIMenuButton* slot = hud->directPackages[0].Get();

  today->adPickTime = Now() - TimeSpan::FromSeconds(599);
  hud->UpdateMainUI();
  EXPECT_FALSE(Shown(slot));
  today->adPickTime = Now() - TimeSpan::FromSeconds(600);
  hud->UpdateMainUI();
  ASSERT_TRUE(Shown(slot));

  // A double tap before the grant pays one bag.
  ads->showOutcome = engine::FakeRewardedAds::ShowOutcome::Hold;
  Driver().Tap(slot->GetGameObject());
  slot->PlayAction();
  ads->GrantHeld();
  Advance(0.5);
  EXPECT_EQ(ads->showCount, 1);
  // The granted bag is opened at once on the bag-opening screen, as an ad bag.
  std::shared_ptr<ShoppingBag> bag = data->GetShopBagByType(1);
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->quantity, 0);
  EXPECT_EQ(bag->pickCount, 1);
  EXPECT_EQ(today->adCount, 1);
  EXPECT_GT(today->adPickTime, Now() - TimeSpan::FromSeconds(1)) << "stamped at the grant";
  auto* gacha = StageManager::CheckInstance()->gachaUI.Get();
  ASSERT_NE(gacha, nullptr);
  EXPECT_TRUE(Shown(gacha));
  EXPECT_TRUE(gacha->_isAdReward);
  EXPECT_EQ(stage.h.analytics->Count("ad_process"), 1);
  EXPECT_FALSE(Shown(slot)) << "the next ad bag waits for the cool-down";

  // The day's count gone between the tap and the grant: the grant pays nothing.
  ads->showOutcome = engine::FakeRewardedAds::ShowOutcome::Grant;
  today->adCount = 1;
  hud->StartAdGacha();
  today->adCount = 0;
  Advance(0.5);
  EXPECT_EQ(bag->pickCount, 1);
  EXPECT_EQ(today->adCount, 0);
}

TEST_F(HudTest, TheAdBoostCountsDownToItsAdMarkAndIsInfiniteWithTheAdFreePurchase) {
  auto boost = std::make_shared<AdBoostData>();
  boost->priceM = 2;
  boost->baseTime = 300;
  boost->endTime = stage.h.world->GetClock().UtcNow() + TimeSpan::FromSeconds(61);
  if (!User().listAdData) User().listAdData = MakeSaveList<AdData>();
  User().listAdData->push_back(boost);
  ASSERT_NE(Enter(), nullptr);
  EXPECT_TRUE(Shown(hud->BoostRemainT.Get()));
  EXPECT_FALSE(Shown(hud->BoostAd.Get()));
  EXPECT_EQ(ShownText(hud->priceM.Get()), "x2");
  EXPECT_FALSE(ShownText(hud->BoostRemainT.Get()).empty());
  Advance(59);
  EXPECT_TRUE(Shown(hud->BoostRemainT.Get()));
  Advance(3);
  EXPECT_FALSE(Shown(hud->BoostRemainT.Get()));
  EXPECT_TRUE(Shown(hud->BoostAd.Get()));
  EXPECT_FALSE(Shown(hud->priceM.Get())) << "the total is back to 1";

  // An ad extends the boost and the countdown comes back.
  Driver().Tap(hud->Boost.Get()->GetGameObject());
  EXPECT_EQ(ads->showCount, 1);
  EXPECT_GT(boost->endTime, Now());
  EXPECT_TRUE(Shown(hud->BoostRemainT.Get()));

  data->AdSkip();
  hud->UpdateMainUI();
  EXPECT_FALSE(hud->Boost.Get()->Enabled());
  EXPECT_EQ(SpriteOf(hud->BoostAd.Get()), "UI/main_infinity");
  EXPECT_EQ(Anchored(hud->BoostAd.Get()), (engine::Vector2{0, -15}));
  EXPECT_FALSE(Shown(hud->BoostRemainT.Get()));
}

TEST_F(HudTest, TheBoostListShowsRunningItemsInOrderRebuildsWhenOneEndsAndFolds) {
  for (auto [idx, seconds] : std::vector<std::pair<int, int>>{{2, 30}, {4, 300}, {1, -5}}) {
    auto item = std::make_shared<Efficient>();
    item->idx = idx;
    item->remainTime = stage.h.world->GetClock().UtcNow() + TimeSpan::FromSeconds(seconds);
    data->AddUserEfficientData(item);
  }
  ASSERT_NE(Enter(), nullptr);
  engine::Transform& pool = hud->efficientPool.Get()->GetTransform();
  auto* panel = static_cast<engine::RectTransform*>(pool.Parent());
  auto rowIcon = [&](int row) {
    return SpriteOf(
        pool.GetChild(row)->GetGameObject().GetComponentInChildren<engine::Image>(true));
  };
  EXPECT_TRUE(Shown(panel));
  EXPECT_EQ(panel->SizeDelta().y, 100);
  EXPECT_EQ(panel->AnchoredPosition(), (engine::Vector2{0, 115}));
  EXPECT_TRUE(pool.GetChild(1)->GetGameObject().ActiveSelf());
  EXPECT_FALSE(pool.GetChild(2)->GetGameObject().ActiveSelf());
  const std::string second = rowIcon(1);
  EXPECT_NE(rowIcon(0), second);

  // Folding moves the panel down by its height and hides the rows; unfolding brings both back.
  UIMenuButton* arrow = panel->GetGameObject().GetComponentInChildren<UIMenuButton>(true);
  Driver().Tap(arrow->GetGameObject());
  EXPECT_EQ(panel->AnchoredPosition(), (engine::Vector2{0, 15}));
  EXPECT_FALSE(Shown(&pool));
  Driver().Tap(arrow->GetGameObject());
  EXPECT_EQ(panel->AnchoredPosition(), (engine::Vector2{0, 115}));
  EXPECT_TRUE(Shown(&pool));

  // Item 2 ends: one row, item 4's.
  Advance(32);
  EXPECT_EQ(panel->SizeDelta().y, 50);
  EXPECT_EQ(rowIcon(0), second);
  EXPECT_FALSE(pool.GetChild(1)->GetGameObject().ActiveSelf());
}

// A visit of 65 s with a cool-down of 125 s: too short a cool-down for the figure to come
// back into the scene, so the HUD's timer runs on its own.
TEST_F(HudTest, TheHelpButtonCountsTheVisitThenItsCoolDownThenRests) {
  auto record = std::make_shared<Help_Character>();
  record->charIdx = 2;
  record->endTime = Now() + TimeSpan::FromSeconds(65);
  record->coolTime = Now() + TimeSpan::FromSeconds(125);
  record->count = 1;
  data->SetUserHelpData(record);
  ASSERT_NE(Enter(), nullptr);
  UIMenuButton* button = hud->helpBoss.Get();
  const engine::Text* label = button->GetComponentInChildren<engine::Text>(true);
  auto picture = [button] {
    return SpriteOf(Extensions::GetComponentInOnlyChildren<engine::Image>(button->GetTransform()));
  };
  // The label is written once a second, so it may be up to a second behind.
  auto counts = [&](engine::DateTime until) {
    const TimeSpan left = until - Now();
    const std::string shown = ShownText(label);
    return shown == Extensions::ToTimeString(left) ||
           shown == Extensions::ToTimeString(left + TimeSpan::FromSeconds(1));
  };
  EXPECT_EQ(picture(), "UI/help_2");
  EXPECT_TRUE(counts(record->endTime)) << ShownText(label);

  Advance(30);
  EXPECT_TRUE(counts(record->endTime)) << ShownText(label);
  Advance(36);
  EXPECT_EQ(picture(), "UI/help_1");
  EXPECT_TRUE(counts(record->coolTime)) << ShownText(label);
  Advance(60);
  EXPECT_FALSE(Shown(label));

  // Over: a refresh leaves the button resting.
  hud->CheckHelpTime();
  Advance(2);
  EXPECT_FALSE(Shown(label));
  EXPECT_EQ(picture(), "UI/help_1");

  // A new visit restarts the timer; one started during an old one's cool-down replaces it.
  record->endTime = Now() + TimeSpan::FromSeconds(20);
  record->coolTime = Now() + TimeSpan::FromSeconds(300);
  hud->CheckHelpTime();
  // Off the old timer's beat, and looked at after its writes: a timer left running shows.
  Advance(25.5);
  ASSERT_TRUE(counts(record->coolTime)) << ShownText(label);
  record->endTime = Now() + TimeSpan::FromSeconds(300);
  record->coolTime = Now() + TimeSpan::FromSeconds(1800);
  hud->CheckHelpTime();
  Advance(0.75);
  for (int i = 0; i < 4; ++i) {
    Advance(1);
    EXPECT_EQ(picture(), "UI/help_2");
    EXPECT_TRUE(counts(record->endTime)) << ShownText(label);
  }
}

TEST_F(HudTest, TheRoamingRewardPaysMoneyOrGemsByTheAdGemChanceOnce) {
  struct Case {
    float chance;
    bool gems;
  };
  for (const Case c : {Case{0, false}, Case{100, true}}) {
    SCOPED_TRACE(c.chance);
    User().listToyData->clear();
    OwnToy(Toy_Type::Ad_Gem, c.chance);
    ASSERT_NE(Enter(), nullptr);
    UIMenuButton* reward = hud->AdReward.Get();
    const std::string label = ShownText(reward);
    EXPECT_EQ(label == "+10", c.gems) << label;
    EXPECT_EQ(
        hud->AdRewardCharacter.Get()->GetTransform().GetChild(1)->GetGameObject().ActiveSelf(),
        c.gems);

    // In view after its cool-down; a double tap before the payment pays once.
    ASSERT_TRUE(stage.RunUntil([&] { return Anchored(reward).x == 0; }, 3600));
    const int gems = data->GetCurrentGem();
    const CustomNumeric money = *data->GetUserDollarData() + hud->adCost;
    Driver().Tap(reward->GetGameObject());
    reward->PlayAction();
    Advance(0.5);
    if (c.gems) {
      EXPECT_EQ(data->GetCurrentGem(), gems + UIMain::kAdRewardGems);
    } else {
      // The floor earns meanwhile too: the reward is at least in.
      EXPECT_GE(*data->GetUserDollarData(), money);
    }
    EXPECT_EQ(stage.h.analytics->Count("ad_process"), c.chance == 0 ? 1 : 2);
    EXPECT_EQ(Anchored(reward), (engine::Vector2{UIMain::kAdRewardHomeX, UIMain::kAdRewardHomeY}));
  }
}

TEST_F(HudTest, AFlightUsesFiveIconsReusingHiddenOnesAndGrowingThePool) {
  ASSERT_NE(Enter(), nullptr);
  engine::Transform* start = &hud->AdReward.Get()->GetTransform();
  engine::Transform* gemTarget = hud->GetEffectTarget(0);
  ASSERT_NE(gemTarget, nullptr);
  // The gem target is found while hidden; the money target must be shown.
  gemTarget->GetGameObject().SetActive(false);
  EXPECT_EQ(hud->GetEffectTarget(0), gemTarget);
  gemTarget->GetGameObject().SetActive(true);
  engine::Transform* moneyTarget = hud->GetEffectTarget(CustomNumeric());
  ASSERT_NE(moneyTarget, nullptr);
  moneyTarget->GetGameObject().SetActive(false);
  EXPECT_EQ(hud->GetEffectTarget(CustomNumeric()), nullptr);
  moneyTarget->GetGameObject().SetActive(true);

  hud->MakeBezierEffect(1, gemTarget, start);
  ASSERT_EQ(hud->effectPool.size(), 5u);
  Advance(2);
  for (auto& icon : hud->effectPool) EXPECT_FALSE(icon.Get()->ActiveSelf());
  hud->effectPool.resize(3);
  hud->MakeBezierEffect(CustomNumeric(), moneyTarget, start);
  EXPECT_EQ(hud->effectPool.size(), 5u);
  int flying = 0;
  for (auto& icon : hud->effectPool) flying += icon.Get()->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(flying, 5);
}

}  // namespace
}  // namespace game
