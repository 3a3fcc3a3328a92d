/*
 * Checks the numbers the stage gives for boosts, dish prices, walking and cooking speeds and
 * chances, for each role in turn. The table-driven tests run a case's setup on the live fixture,
 * after SetUp, and then ask the stage for one value. Expected values show how bonuses combine:
 * some multiply, others are summed as percents first, and several cases would give another number
 * if the two were mixed up. The last tests cover which costume rows count and what happens when
 * one is absent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PriceFixture.h"
#include "engine/Routine.h"

namespace game::testing {
namespace {

// Character numbers as the stage's price, speed and chance getters take them. They differ from the
// upgrade keys given to UpgradeSpeed.
constexpr int kMain = 1;
constexpr int kChef = 2;
constexpr int kServer = 3;
constexpr int kCustomer = 4;
constexpr int kHelp = 5;
constexpr int kDriver = 6;

using Setup = std::function<void(PriceTest&)>;

// The name becomes part of the test's name, so it has to be unique in its suite and made of
// letters, digits and underscores.
struct BoostCase {
  const char* name;
  Setup setup;
  float boost;
};

// PriceTest brings the fixture and WithParamInterface adds GetParam, so each case gets a freshly
// booted player.
class TotalBoostTest : public PriceTest, public ::testing::WithParamInterface<BoostCase> {};

TEST_P(TotalBoostTest, MultipliesTheRunningBoosts) {
  GetParam().setup(*this);
  EXPECT_FLOAT_EQ(stage->GetTotalBoost(), GetParam().boost);
}

// Running boosts multiply and an absent one counts as 1. The limit is inclusive: a boost with 0
// seconds left still gives 3, while one that ended a second ago gives 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, TotalBoostTest,
    ::testing::Values(
        BoostCase{"none", [](PriceTest&) {}, 1.0f},
        BoostCase{"ad_boost_running", [](PriceTest& t) { t.SaveAdBoost(3.0f, 10); }, 3.0f},
        BoostCase{"ad_boost_ends_now", [](PriceTest& t) { t.SaveAdBoost(3.0f, 0); }, 3.0f},
        BoostCase{"ad_boost_ended", [](PriceTest& t) { t.SaveAdBoost(3.0f, -1); }, 1.0f},
        BoostCase{"ad_boost_ended_with_ad_skip",
                  [](PriceTest& t) {
                    // With ad skip on, the end time no longer matters: the saved multiplier of 3
                    // applies although the boost ended 100 seconds ago.
                    t.SaveAdBoost(3.0f, -100);
                    t.User().adSkip = true;
                  },
                  3.0f},
        // No saved ad boost yet: the base record's multiplier of 2.
        BoostCase{"ad_skip_without_saved_boost", [](PriceTest& t) { t.User().adSkip = true; },
                  2.0f},
        BoostCase{"item_1", [](PriceTest& t) { t.RunEfficient(1, 5); }, 2.0f},
        BoostCase{"item_2", [](PriceTest& t) { t.RunEfficient(2, 5); }, 5.0f},
        BoostCase{"items_ended",
                  [](PriceTest& t) {
                    t.RunEfficient(1, -1);
                    t.RunEfficient(2, -1);
                  },
                  1.0f},
        BoostCase{"all_three",
                  [](PriceTest& t) {
                    // 2 from the ad, 2 from item 1 and 5 from item 2 make 2 × 2 × 5 = 20. Adding
                    // them would give 9.
                    t.SaveAdBoost(2.0f, 10);
                    t.RunEfficient(1, 5);
                    t.RunEfficient(2, 5);
                  },
                  20.0f},
        BoostCase{"all_three_and_base_profit",
                  [](PriceTest& t) {
                    t.SaveAdBoost(2.0f, 10);
                    t.RunEfficient(1, 5);
                    t.RunEfficient(2, 5);
                    // The base profit flag is one more factor of 2 on top of the other three, 20 ×
                    // 2 = 40.
                    t.User().rewardBase = true;
                  },
                  40.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The price is compared as display text, in which "a" stands for thousands: 2000 reads "2a" and
// 2100 reads "2.1a".
struct PriceCase {
  const char* name;
  Setup setup;
  int characterType;
  bool perfect;
  const char* price;
};

class FoodPriceTest : public PriceTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(FoodPriceTest, PricesOneDish) {
  GetParam().setup(*this);
  // All cases price a dish of 100 with dish number 1, so a bonus can be read off the result as a
  // percentage. A perfect dish sells for five times as much.
  Food_Data dish = Dish("100");
  dish.isPerfect = GetParam().perfect;
  EXPECT_EQ(Text(stage->GetFoodTotalPrice(dish, GetParam().characterType)), GetParam().price);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FoodPriceTest,
    ::testing::Values(PriceCase{"plain", [](PriceTest&) {}, kChef, false, "100"},
                      PriceCase{"perfect", [](PriceTest&) {}, kChef, true, "500"},
                      PriceCase{"boosts",
                                [](PriceTest& t) {
                                  // The boosts multiply to 2 × 2 × 5 = 20, so 100 becomes 2000.
                                  t.SaveAdBoost(2.0f, 10);
                                  t.RunEfficient(1, 5);
                                  t.RunEfficient(2, 5);
                                },
                                kServer, false, "2a"},
                      PriceCase{"dish_and_menu_upgrades",
                                [](PriceTest& t) {
                                  // The dish's own factor and the whole menu's factor multiply:
                                  // 100 × 1.5 × 2 = 300. Counting dish 2 as well would give 2700.
                                  t.UpgradeFood(1, 1.5f);
                                  t.UpgradeFood(2, 9.0f);  // another dish's upgrade does not count
                                  t.UpgradeFood(99999, 2.0f);
                                },
                                kChef, false, "300"},
                      PriceCase{"price_add_main",
                                [](PriceTest& t) { t.Wear(CostumeAbilityType::price_add, 10); },
                                kMain, false, "110"},
                      PriceCase{"price_add_not_for_chef",
                                [](PriceTest& t) { t.Wear(CostumeAbilityType::price_add, 10); },
                                kChef, false, "100"},
                      PriceCase{"price_add_help",
                                [](PriceTest& t) {
                                  // The help character uses its own 30 percent and not the
                                  // player's 10. Adding both would give 140.
                                  t.Wear(CostumeAbilityType::price_add, 10);
                                  t.HelpWears(CostumeAbilityType::price_add, 30);
                                },
                                kHelp, false, "130"},
                      // The price addition is not boosted: 100 × 2 + 100 × 0.1.
                      PriceCase{"price_add_with_boost",
                                [](PriceTest& t) {
                                  t.Wear(CostumeAbilityType::price_add, 10);
                                  t.RunEfficient(1, 5);
                                },
                                kMain, false, "210"},
                      PriceCase{"income_percent",
                                [](PriceTest& t) { t.Wear(CostumeAbilityType::none, 0, 14); },
                                kChef, false, "114"},
                      // The help character cooks with its own costumes' income percent.
                      PriceCase{"help_income_percent",
                                [](PriceTest& t) {
                                  // Just the help character's 50 percent counts here, giving 150;
                                  // summed with the player's 14 it would be 164.
                                  t.Wear(CostumeAbilityType::none, 0, 14);
                                  t.HelpWears(CostumeAbilityType::none, 0, 50);
                                },
                                kHelp, false, "150"},
                      PriceCase{"perfect_with_everything",
                                [](PriceTest& t) {
                                  // The upgrade makes the dish 200. The base profit doubles that
                                  // to 400, the price addition gives 10 percent of the unboosted
                                  // 200, which is 20, and the perfect dish multiplies the sum:
                                  // (400 + 20) × 5 = 2100.
                                  t.Wear(CostumeAbilityType::price_add, 10);
                                  t.UpgradeFood(1, 2.0f);
                                  t.User().rewardBase = true;
                                },
                                kMain, true, "2.1a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PriceTest, AnExpiredHelpCharacterAddsNothing) {
  // Income and price addition build on each other: 100 × 1.5 = 150, plus 30 percent of 150, which
  // is 45, makes 195. Summing the percents would give 180.
  HelpWears(CostumeAbilityType::price_add, 30, 50);
  data->GetUserHelpData()->endTime = Now();
  EXPECT_EQ(Text(stage->GetFoodTotalPrice(Dish("100"), kHelp)), "195");  // still working now
  // One second past the end, both the income percent and the price addition are gone, though the
  // costumes are still in the list.
  data->GetUserHelpData()->endTime = Now() - engine::TimeSpan::FromSeconds(1);
  EXPECT_EQ(Text(stage->GetFoodTotalPrice(Dish("100"), kHelp)), "100");
}

// A dish without an upgrade gets neutral factors of 1, so callers can multiply without a null
// check. Asking must not grow the upgrade list, which would otherwise gain a record for each dish
// looked up.
TEST_F(PriceTest, UnknownDishGetsAFreshRecordThatIsNotStored) {
  auto [up, wholeMenu] = stage->GetFoodUpgradeData(7);
  EXPECT_EQ(up->foodNum, 7);
  EXPECT_FLOAT_EQ(up->priceM, 1.0f);
  EXPECT_FLOAT_EQ(up->timeM, 1.0f);
  EXPECT_FLOAT_EQ(wholeMenu, 1.0f);
  EXPECT_TRUE(stage->foodUpgradeData.empty());
}

// Speeds are absolute, not factors. A character without bonuses walks at 2, so a 20 percent bonus
// shows up as 2.4.
struct SpeedCase {
  const char* name;
  Setup setup;
  int characterType;
  float speed;
};

// Adds a running balloon event to the fixture. Setups receive a PriceTest, so those that need the
// balloon cast back to this class.
class MoveSpeedTest : public PriceTest, public ::testing::WithParamInterface<SpeedCase> {
 public:
  // A routine that stays running while the test lasts: the balloon event.
  static engine::Routine Forever() {
    // Yields once a frame and never finishes. Being static, it holds no pointer to the fixture.
    for (;;) co_await engine::NextFrame{};
  }
  // The stage counts the event as on while balloonCoroutine refers to a running routine, so
  // starting the routine and storing its handle go together.
  void StartBalloon() { stage->balloonCoroutine = stage->StartCoroutine(Forever()); }
};

TEST_P(MoveSpeedTest, SpreadsTheBonuses) {
  GetParam().setup(*this);
  EXPECT_FLOAT_EQ(stage->GetCharacterMoveSpeedByType(GetParam().characterType), GetParam().speed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveSpeedTest,
    ::testing::Values(
        SpeedCase{"plain_chef", [](PriceTest&) {}, kChef, 2.0f},
        SpeedCase{"chef_upgrade", [](PriceTest& t) { t.UpgradeSpeed(5, 0.2f); }, kChef, 2.4f},
        SpeedCase{"chef_upgrade_not_for_server", [](PriceTest& t) { t.UpgradeSpeed(5, 0.2f); },
                  kServer, 2.0f},
        SpeedCase{"server_costumes_and_help",
                  [](PriceTest& t) {
                    // Percents from the upgrade, the player's costumes and the help character are
                    // summed before they apply: 10 + 10 + 5 + 5 = 30, so 2 × 1.3 = 2.6.
                    // Multiplying them one by one would give a slightly higher speed.
                    t.UpgradeSpeed(6, 0.1f);
                    t.Wear(CostumeAbilityType::all_speed, 10);
                    t.Wear(CostumeAbilityType::server_speed, 5);
                    t.HelpWears(CostumeAbilityType::all_speed, 5);
                  },
                  kServer, 2.6f},
        SpeedCase{"main_ignores_help",
                  [](PriceTest& t) {
                    // The main character takes its own 25 percent, 2 × 1.25 = 2.5. With the help
                    // character's 50 it would reach 3.5.
                    t.Wear(CostumeAbilityType::main_speed, 25);
                    t.HelpWears(CostumeAbilityType::all_speed, 50);
                  },
                  kMain, 2.5f},
        SpeedCase{"help_only_its_main_speed",
                  [](PriceTest& t) {
                    // The reverse of the case above: the help character walks at 2 × 1.5 = 3 and
                    // gains nothing from the player's main_speed.
                    t.Wear(CostumeAbilityType::main_speed, 25);
                    t.HelpWears(CostumeAbilityType::main_speed, 50);
                  },
                  kHelp, 3.0f},
        SpeedCase{"guest_toy", [](PriceTest& t) { t.OwnToy(Toy_Type::Customer_Speed, 1.5f); },
                  kCustomer, 3.0f},
        SpeedCase{"guest_ignores_costumes",
                  [](PriceTest& t) { t.Wear(CostumeAbilityType::all_speed, 50); }, kCustomer, 2.0f},
        SpeedCase{"boat_on_drive_through", [](PriceTest& t) { t.stage->isDriveTh = true; }, kDriver,
                  2.4f},
        SpeedCase{"boat_elsewhere", [](PriceTest& t) { t.stage->isDriveTh = false; }, kDriver,
                  2.0f},
        SpeedCase{"boat_toy",
                  [](PriceTest& t) {
                    // The drive-through lifts the boat's base to 2.4 and the toy multiplies that:
                    // 2.4 × 1.5 = 3.6.
                    t.stage->isDriveTh = true;
                    t.OwnToy(Toy_Type::Customer_Speed, 1.5f);
                  },
                  kDriver, 3.6f},
        SpeedCase{"balloon_chef",
                  [](PriceTest& t) {
                    // The balloon adds 100 percent to the sum of bonuses and does not double the
                    // result: 2 × (1 + 0.2 + 1) = 4.4, where doubling 2.4 would give 4.8.
                    t.UpgradeSpeed(5, 0.2f);
                    // The cast is valid because this setup is run by MoveSpeedTest alone, so the
                    // object really is of that type.
                    static_cast<MoveSpeedTest&>(t).StartBalloon();
                  },
                  kChef, 4.4f},
        SpeedCase{"balloon_boat",
                  [](PriceTest& t) {
                    // Here the balloon adds 1 to the toy's factor: 2.4 × (1.5 + 1) = 6.
                    t.stage->isDriveTh = true;
                    t.OwnToy(Toy_Type::Customer_Speed, 1.5f);
                    static_cast<MoveSpeedTest&>(t).StartBalloon();
                  },
                  kDriver, 6.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PriceTest, MakeSpeedsAndCookingTime) {
  Wear(CostumeAbilityType::all_make_speed, 10);
  Wear(CostumeAbilityType::chef_make_speed, 40);
  Wear(CostumeAbilityType::main_make_speed, 20);
  HelpWears(CostumeAbilityType::chef_make_speed, 10);
  HelpWears(CostumeAbilityType::main_make_speed, 30);
  // The chef sums the shared 10, its own 40 and the help character's chef bonus of 10, which makes
  // 60 percent and a factor of 1.6.
  EXPECT_FLOAT_EQ(stage->GetCharacterMakeSpeedByType(kChef), 1.6f);
  EXPECT_FLOAT_EQ(stage->GetCharacterMakeSpeedByType(kServer), 1.1f);
  EXPECT_FLOAT_EQ(stage->GetCharacterMakeSpeedByType(kMain), 1.3f);
  EXPECT_FLOAT_EQ(stage->GetCharacterMakeSpeedByType(kHelp), 1.4f);
}

TEST_F(PriceTest, SixSecondsAtHalfTimeAndHalfAgainFasterTakeTwo) {
  UpgradeFood(1, 1.0f, 0.5f);
  Wear(CostumeAbilityType::chef_make_speed, 50);
  auto [up, wholeMenu] = stage->GetFoodUpgradeData(1);
  // Making time is scaled by the upgrade and then divided by the speed factor: 6 × 0.5 / 1.5 = 2
  // seconds.
  const float seconds = 6.0f * up->timeM / stage->GetCharacterMakeSpeedByType(kChef);
  EXPECT_FLOAT_EQ(seconds, 2.0f);
}

// Costumes can belong to the player or the help character, and each kind of chance mixes the two
// differently. The values differ enough that the main character's total of 8 can come from one
// combination alone.
TEST_F(PriceTest, SkipPerfectAndTipChancesByRole) {
  Wear(CostumeAbilityType::time_skip, 5);
  Wear(CostumeAbilityType::all_perfect_food, 3);
  Wear(CostumeAbilityType::main_perfect_food, 4);
  Wear(CostumeAbilityType::amaizing_tip, 6);
  HelpWears(CostumeAbilityType::time_skip, 7);
  HelpWears(CostumeAbilityType::all_perfect_food, 1);
  HelpWears(CostumeAbilityType::main_perfect_food, 2);
  HelpWears(CostumeAbilityType::amaizing_tip, 8);

  struct Row {
    int type;
    float skip;
    float perfect;
  };
  // Time skip belongs to its wearer: 5 for the main character, 7 for the help character, 0 for the
  // staff. Perfect-food chances for everyone are shared, 3 + 1 = 4; the main character adds 4 and
  // the help character adds 2.
  for (const Row& row :
       {Row{kMain, 5, 8}, Row{kHelp, 7, 6}, Row{kChef, 0, 4}, Row{kServer, 0, 4}}) {
    SCOPED_TRACE(row.type);
    EXPECT_FLOAT_EQ(stage->GetCharacterMakeSkipPro(row.type), row.skip);
    EXPECT_FLOAT_EQ(stage->GetCharacterMakePerfectFood(row.type), row.perfect);
  }
  // The tip chance takes no role and sums both wearers, 6 + 8 = 14.
  EXPECT_FLOAT_EQ(stage->GetCharacterAmaizingTipPro(), 14.0f);
}

TEST_F(PriceTest, GradeSixAbilitiesAndUnequippedCostumesDoNotCount) {
  auto spare = MakeCostume(CostumeAbilityType::price_add, 50);
  data->AddUserData<Costume>(spare);  // owned, not worn
  // This must be the last costume made and added, because the three back() calls below turn
  // exactly this one into grade 6.
  Wear(CostumeAbilityType::price_add, 10);
  costumes->listCostumeData.back().grade = 6;
  data->GetUserDataList<Costume>()->back()->grade = 6;
  // The grade row moves along with the costume. Left at grade 1, it would no longer match and
  // pricing would fail as it does for a worn costume without its rows.
  costumes->listCostumeGrade.back().grade = 6;
  // The worn grade 6 costume would give 110 and the spare one 150 if they counted.
  EXPECT_EQ(Text(stage->GetFoodTotalPrice(Dish("100"), kMain)), "100");
}

// A sum of one ability comes as the record of the first worn costume that has it; a
// costume's rows above its own grade do not count.
TEST_F(PriceTest, AnAbilitySumKeepsTheFirstCostumeThatHasIt) {
  Wear(CostumeAbilityType::menu_reduce, 10);
  // Read right after Wear, while the last row still belongs to the first menu_reduce costume.
  const int first = costumes->listCostumeData.back().costume_num;
  Wear(CostumeAbilityType::price_add, 40);
  data->AddUserData<Costume>(MakeCostume(CostumeAbilityType::menu_reduce, 30));  // not worn
  Wear(CostumeAbilityType::menu_reduce, 5);
  // A copy of the last row with the same costume number and value but grade 2, above the costume's
  // grade of 1.
  Costume_Data higher = costumes->listCostumeData.back();
  higher.grade = 2;
  costumes->listCostumeData.push_back(higher);
  std::shared_ptr<Costume_Ability> sum =
      costumes->GetUserAbilityData(CostumeAbilityType::menu_reduce);
  ASSERT_NE(sum, nullptr);
  // 10 + 5 from the two worn costumes. The unworn 30 and the grade 2 copy of 5 stay out, while the
  // number and grade come from the first costume. An ability that no one wears gives null, not a
  // zero record.
  EXPECT_EQ(sum->value, 15);
  EXPECT_EQ(sum->purposeNum, first);
  EXPECT_EQ(sum->grade, 1);
  EXPECT_EQ(sum->type, CostumeAbilityType::menu_reduce);
  EXPECT_EQ(costumes->GetUserAbilityData(CostumeAbilityType::time_skip), nullptr);
}

TEST_F(PriceTest, AWornCostumeWithoutItsRowsIsADataError) {
  Wear(CostumeAbilityType::none, 0, 10);
  // The costume stays worn and keeps its ability row, but its grade row is gone. Pricing throws
  // instead of treating the income bonus as 0, so broken tables are noticed.
  costumes->listCostumeGrade.clear();
  EXPECT_THROW(stage->GetFoodTotalPrice(Dish("100"), kChef), std::runtime_error);
}

}  // namespace
}  // namespace game::testing
