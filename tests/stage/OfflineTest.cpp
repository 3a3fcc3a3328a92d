/*
 * Checks what a player earns while away, which screen a return opens, and the income sums of a
 * stage. OfflineTest saves dishes and moves lastActiveTime, then calls a check on the stage and
 * reads offlineEarnings; OfflinePriceTest runs that path over a table of cases. Dishes and time
 * away must be set before the check, which works from them. The last test fills the stage's own
 * foodList and Benches instead of the save.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PriceFixture.h"
#include "data/RBusinessTrip.h"
#include "data/XmlLoader.h"
#include "stage/OrderManager.h"
#include "tutorial/TutorialManager.h"

namespace game::testing {
namespace {

// The sample etc entry "offline" pays after more than 300 s away and at most 7200 s.
class OfflineTest : public PriceTest {
 public:
  // A new list replaces the saved one, so a test is paid only for dishes it adds itself. The
  // business trip test relies on stage 3, where the trip comes first.
  void SetUp() override {
    PriceTest::SetUp();
    User().listFoodData = MakeSaveList<Food_Data>();
    data->location = 1;
    data->stage = 3;
  }
  // makeTime is in seconds and comes before foodNum, while Dish takes them the other way round.
  // Both are ints, so swapped arguments would still compile.
  void SaveDish(std::string_view price, int makeTime, int foodNum = 1) {
    User().listFoodData->push_back(std::make_shared<Food_Data>(Dish(price, foodNum, makeTime)));
  }
  // A negative value puts lastActiveTime in the future, as in the clock_set_back case.
  void AwayFor(double seconds) {
    User().lastActiveTime = Now() - engine::TimeSpan::FromSeconds(seconds);
  }
};

// seconds is the time paid after the cap, and limit is the cap itself in seconds. name ends the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct OfflineCase {
  const char* name;
  double away;
  std::function<void(OfflineTest&)> setup;
  bool shown;
  int seconds;
  int limit;
  const char* amount;
};

class OfflinePriceTest : public OfflineTest, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(OfflinePriceTest, PaysTheTimeAwayUpToTheLimit) {
  const OfflineCase& c = GetParam();
  SaveDish("100", 6);
  // An empty setup, written {} in the table, tests false and is skipped.
  if (c.setup) c.setup(*this);
  AwayFor(c.away);
  stage->CheckOfflinePrice();
  EXPECT_EQ(stage->offlineEarnings.shown, c.shown);
  // Cases that show nothing carry zeros and an empty text, which are not compared.
  if (!c.shown) return;
  EXPECT_EQ(stage->offlineEarnings.seconds, c.seconds);
  EXPECT_EQ(stage->offlineEarnings.limit, c.limit);
  EXPECT_EQ(Text(stage->offlineEarnings.amount), c.amount);
}

// The dish brings 100 per 6 s, and "a" stands for thousands: 600 / 6 × 100 = 10000, or 10a, and
// the cap of 7200 s gives 120a. The 1.5 toy raises the cap to 10800, so all 10000 s count and pay
// 166.67a.
INSTANTIATE_TEST_SUITE_P(
    Cases, OfflinePriceTest,
    ::testing::Values(OfflineCase{"exactly_the_minimum", 300, {}, false, 0, 0, ""},
                      OfflineCase{"ten_minutes", 600, {}, true, 600, 7200, "10a"},
                      OfflineCase{"whole_seconds", 600.9, {}, true, 600, 7200, "10a"},
                      OfflineCase{"over_the_cap", 100000, {}, true, 7200, 7200, "120a"},
                      OfflineCase{"clock_set_back", -5000, {}, false, 0, 0, ""},
                      OfflineCase{"longer_cap_toy", 10000,
                                  [](OfflineTest& t) { t.OwnToy(Toy_Type::Off_Max_Time, 1.5f); },
                                  true, 10000, 10800, "166.67a"},
                      OfflineCase{"price_toy", 600,
                                  [](OfflineTest& t) { t.OwnToy(Toy_Type::Off_Price, 2.0f); }, true,
                                  600, 7200, "20a"},
                      OfflineCase{"upgrades", 600,
                                  [](OfflineTest& t) {
                                    // Both factors reach dish 1 and multiply: 10a × 2 × 1.5 = 30a.
                                    // Adding them would give 35a.
                                    t.UpgradeFood(1, 2.0f);
                                    t.UpgradeFood(99999, 1.5f);
                                  },
                                  true, 600, 7200, "30a"},
                      // Boosts, income percent and the base profit do not count offline.
                      OfflineCase{"no_boosts", 600,
                                  [](OfflineTest& t) {
                                    t.RunEfficient(1, 5000);
                                    t.User().rewardBase = true;
                                    t.Wear(CostumeAbilityType::none, 0, 50);
                                  },
                                  true, 600, 7200, "10a"},
                      // A dish without a cooking time is left out instead of dividing by zero.
                      OfflineCase{"dish_without_time", 600,
                                  [](OfflineTest& t) { t.SaveDish("1a", 0, 2); }, true, 600, 7200,
                                  "10a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OfflineTest, TheBusinessTripComesFirstUnlessTakenOrEarly) {
  SaveDish("100", 6);
  AwayFor(600);
  stage->CheckOfflineData();
  EXPECT_TRUE(stage->businessTripShown);
  EXPECT_FALSE(stage->offlineEarnings.shown);

  auto trip = data->GetDailyData<RBusinessTrip>();
  ASSERT_NE(trip, nullptr);
  trip->tripReward = true;
  stage->CheckOfflineData();
  EXPECT_TRUE(stage->offlineEarnings.shown);

  // Closing the screen first makes the last expectation prove that the check opened it again.
  stage->DelOfflinePrice();
  EXPECT_FALSE(stage->offlineEarnings.shown);
  trip->tripReward = false;
  data->stage = 2;
  stage->CheckOfflineData();
  EXPECT_TRUE(stage->offlineEarnings.shown);
}

TEST_F(OfflineTest, NothingIsPaidWhileATutorialStepRunsAndAStartingStepClosesTheScreen) {
  SaveDish("100", 6);
  AwayFor(600);
  auto* tutorial = h.world->CreateGameObject("TutorialManager")->AddComponent<TutorialManager>();
  // With the tutorial manager present but idle the screen opens, so its presence alone does not
  // block payment.
  stage->CheckOfflinePrice();
  ASSERT_TRUE(stage->offlineEarnings.shown);

  User().tutorialStep = 6;
  tutorial->PlayStep(6);
  EXPECT_FALSE(stage->offlineEarnings.shown);
  ASSERT_TRUE(tutorial->IsRunningTutorial());
  stage->CheckOfflinePrice();  // a short resume during the step
  EXPECT_FALSE(stage->offlineEarnings.shown);

  // The tip the step waits for comes and is collected: the step is over.
  engine::GameObject* tip = h.world->CreateGameObject("tip");
  // Step 6 waits on targets[7]: a set pointer means the tip has come, and null after that means it
  // was collected. Time must advance after each change for the step to notice it.
  tutorial->targets[7] = &tip->GetTransform();
  h.world->Advance(1);
  tutorial->targets[7] = nullptr;
  h.world->Advance(0.5);
  EXPECT_FALSE(tutorial->IsRunningTutorial());
  stage->CheckOfflinePrice();
  EXPECT_TRUE(stage->offlineEarnings.shown);

  // A step asked for while another runs is dropped, but the screen still closes.
  User().tutorialStep = 5;
  tutorial->PlayStep(5);
  // The flag is set by hand because a check would not open the screen while step 5 runs.
  stage->offlineEarnings.shown = true;
  tutorial->PlayStep(8);
  EXPECT_FALSE(stage->offlineEarnings.shown);
  EXPECT_EQ(tutorial->playedSteps, (std::vector<int>{6, 5}));
}

TEST_F(OfflineTest, AStageThatNeverSoldEarnsNothing) {
  data->xmlLoader->LoadLocateStageData(1);
  auto* orders = h.world->CreateGameObject("OrderManager")->AddComponent<OrderManager>();
  auto stageDishes = orders->GetStageFoodList();
  ASSERT_FALSE(stageDishes.empty());
  SaveDish("100", 6);
  AwayFor(600);

  std::shared_ptr<Food_Data> first = orders->GetCurrentFoodData(stageDishes.front()->foodNum);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->foodLevel, 1);
  // The saved dish and the time away would pay, so only this flag holds the payment back.
  stage->isFirst_Order = true;
  stage->CheckOfflinePrice();
  EXPECT_FALSE(stage->offlineEarnings.shown);

  stage->isFirst_Order = false;  // a dish was ordered
  stage->CheckOfflinePrice();
  EXPECT_TRUE(stage->offlineEarnings.shown);
}

// Unlike offline pay, these sums include the costume's 10 percent (1.1) and the base profit flag
// (2). The toy's factor 3 enters only the ad reward, and the dish with time 0 adds nothing to
// either.
TEST_F(PriceTest, IncomeSumsSkipADishWithoutTime) {
  EXPECT_FALSE(stage->GetAllFoodNormalPrice().has_value());  // no workbench yet

  stage->Benches.push_back(std::make_shared<WorkBench>());
  stage->foodList = MakeSaveList<Food_Data>();
  stage->foodList->push_back(std::make_shared<Food_Data>(Dish("100", 1, 6)));
  stage->foodList->push_back(std::make_shared<Food_Data>(Dish("50", 2, 0)));
  Wear(CostumeAbilityType::none, 0, 10);
  User().rewardBase = true;
  RunEfficient(1, 100);  // boosts do not count
  OwnToy(Toy_Type::Ad_Reward_Price, 3.0f);

  // 100 × 600 / 6 × 1.1 × 2 and 100 × 60 / 6 × 1.1 × 3 × 2.
  EXPECT_EQ(Text(*stage->GetAllFoodNormalPrice()), "22a");
  EXPECT_EQ(Text(stage->GetAdRewardCustomNumeric()), "6.6a");
}

}  // namespace
}  // namespace game::testing
