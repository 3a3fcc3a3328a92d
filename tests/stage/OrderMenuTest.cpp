/*
 * Checks how the order manager builds a stage's menu from the tables and the save, and how it
 * levels dishes and derives bench counts, goals and star grades. OpenStage loads the location's
 * rows and then adds the order manager, whose lists are filled when it returns, so position and
 * saved lists must be set before it. Many checks compare pointers, because it matters whether a
 * result is the menu's own record, the save's record or a copy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/Log.h"
#include "stage/OrderFixture.h"

namespace game {
namespace {

using OrderMenuTest = testing::OrderTest;

// Sets no prices, so these records suit checks of identity, stage and level only.
std::shared_ptr<Food_Data> SavedDish(int stageNum, int foodNum, int level) {
  auto dish = std::make_shared<Food_Data>();
  dish->stageNum = stageNum;
  dish->foodNum = foodNum;
  dish->foodLevel = level;
  dish->magProfit = 1;
  dish->isLearn = true;
  return dish;
}

TEST_F(OrderMenuTest, ANewStageOffersItsFirstDishUnlearnedAndSavesTheTableUpgrades) {
  OpenStage();

  ASSERT_EQ(orders->currentFoodDataList->size(), 1u);
  const Food_Data& first = *orders->currentFoodDataList->front();
  EXPECT_EQ(first.stageNum, 1);
  EXPECT_EQ(first.foodNum, 1);
  EXPECT_EQ(first.foodLevel, 1);
  EXPECT_FALSE(first.isLearn);
  EXPECT_EQ(first.upPrice->ToString(), "10");
  EXPECT_EQ(first.sellPrice->ToString(), "10");
  EXPECT_EQ(first.workBenchAdd, 1);
  EXPECT_EQ(orders->GetFoodList(), orders->currentFoodDataList);
  EXPECT_EQ(orders->listFoodData.size(), 40u);  // stage 1's rows only: two dishes of 20 levels

  // The table's upgrades of the stage become the save's list itself.
  ASSERT_EQ(orders->listUpgradeData->size(), 16u);
  // Equal pointers mean one shared list, so a change made through the order manager is at once a
  // change in the save.
  EXPECT_EQ(User().listUpgradeData, orders->listUpgradeData);
  const Upgrade_Data& up = *orders->listUpgradeData->front();
  EXPECT_EQ(up.upgradeName, "op_upgrade_1");
  EXPECT_EQ(up.upgradeType, Upgrade_Type::chefCount);
  EXPECT_EQ(up.price->ToString(), "50");
  EXPECT_EQ(up.directUpgrade, 10);
  EXPECT_FALSE(up.isActive);
  // A suffixed price from the table: 1.137 with "a".
  EXPECT_EQ((*orders->listUpgradeData)[14]->price->ToString(), "1.14a");

  // Dish info and star grades are read from their tables.
  ASSERT_NE(orders->GetFoodInfo(1), nullptr);
  EXPECT_EQ(orders->GetFoodInfo(12345), nullptr);
  EXPECT_FALSE(orders->listStarGradeData.empty());
}

// Rows are found by dish and level: the first of equal rows, none for a level the dish has
// not, and rows added later are found too.
TEST_F(OrderMenuTest, RowsAreFoundByDishAndLevel) {
  OpenStage();
  for (int level : {1, 7, 20}) {
    std::shared_ptr<const Food_Data> row = orders->GetFoodData(2, level);
    ASSERT_NE(row, nullptr) << level;
    EXPECT_EQ(row->foodNum, 2);
    EXPECT_EQ(row->foodLevel, level);
  }
  EXPECT_EQ(orders->GetFoodData(2, 21), nullptr);
  EXPECT_EQ(orders->GetFoodData(-1, 1), nullptr);
  const std::shared_ptr<const Food_Data> first = orders->GetFoodData(1, 3);
  orders->listFoodData.push_back(SavedDish(1, 1, 3));
  orders->listFoodData.push_back(SavedDish(1, 9, 4));
  EXPECT_EQ(orders->GetFoodData(1, 3), first);
  EXPECT_EQ(orders->GetFoodData(9, 4), orders->listFoodData.back());
}

TEST_F(OrderMenuTest, SavedListsAreUsedOnlyForTheirOwnStage) {
  struct Case {
    int savedStage;
    bool used;
  };
  for (Case c : {Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.savedStage);
    // Each pass starts the harness again so nothing carries over from the pass before, and data
    // must be taken anew from it.
    data = h.Start();
    MoveTo(1);
    auto menu = MakeSaveList<Food_Data>();
    menu->push_back(SavedDish(c.savedStage, 1, 7));
    menu->push_back(SavedDish(c.savedStage, 2, 3));
    User().listFoodData = menu;
    auto ups = MakeSaveList<Upgrade_Data>();
    auto bought = std::make_shared<Upgrade_Data>();
    bought->stageNum = c.savedStage;
    bought->isActive = true;
    ups->push_back(bought);
    User().listUpgradeData = ups;

    OpenStage();
    if (c.used) {
      // New lists holding the saved records themselves.
      ASSERT_EQ(orders->currentFoodDataList->size(), 2u);
      // The menu holds the saved object itself, so levelling a dish also changes the saved record.
      EXPECT_EQ(orders->currentFoodDataList->front(), menu->front());
      ASSERT_EQ(orders->listUpgradeData->size(), 1u);
      EXPECT_EQ(orders->listUpgradeData->front(), bought);
      EXPECT_EQ(User().listUpgradeData, ups);
    } else {
      // Records of stage 2 are ignored on stage 1: the menu falls back to the first dish at level
      // 1, and the table's 16 upgrades replace the saved list.
      ASSERT_EQ(orders->currentFoodDataList->size(), 1u);
      EXPECT_EQ(orders->currentFoodDataList->front()->stageNum, 1);
      EXPECT_EQ(orders->currentFoodDataList->front()->foodLevel, 1);
      EXPECT_FALSE(orders->currentFoodDataList->front()->isLearn);
      EXPECT_EQ(orders->listUpgradeData->size(), 16u);
      EXPECT_EQ(User().listUpgradeData, orders->listUpgradeData);
      EXPECT_FALSE(orders->GetFirstUpgradeData()->isActive);
    }
  }
}

TEST_F(OrderMenuTest, ADishNotOnTheMenuIsAFreshCopyOfItsFirstLevelEachTime) {
  OpenStage();
  std::shared_ptr<Food_Data> a = orders->GetCurrentFoodData(2);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->foodLevel, 1);
  EXPECT_NE(a->nRewardType, 0);  // learning dish 2 drops a gem cover
  // These edits would show up in the second fetch, or in the table row, if either shared the
  // object.
  a->foodLevel = 9;
  a->isLearn = true;
  std::shared_ptr<Food_Data> b = orders->GetCurrentFoodData(2);
  EXPECT_NE(a, b);
  EXPECT_EQ(b->foodLevel, 1);
  EXPECT_EQ(orders->GetFoodData(2, 1)->foodLevel, 1);  // the table row is untouched
  EXPECT_EQ(orders->currentFoodDataList->size(), 1u);
  // A dish on the menu is returned as the entry itself, not as a copy, and an unknown number gives
  // null.
  EXPECT_EQ(orders->GetCurrentFoodData(1), orders->currentFoodDataList->front());
  EXPECT_EQ(orders->GetCurrentFoodData(77), nullptr);
}

TEST_F(OrderMenuTest, LevelUpTakesTheTableRowAndMultipliesTheProfitFactorsUp) {
  OpenStage();
  std::shared_ptr<Food_Data> dish = orders->currentFoodDataList->front();
  dish->isLearn = true;
  // The result is the price of the next level: 20 is the upPrice the dish has once it reaches
  // level 2. At the top level there is no next row and the result is null, as checked further
  // down.
  EXPECT_EQ(orders->GetNextFoodData(*dish)->ToString(), "20");

  // Table prices of dish 1: level 9 19.93, 10 21.72 (factor 2), 11 23.67, 19 47.17,
  // 20 51.42 (factor 2); prices below 1000 are whole amounts.
  struct Step {
    int level;
    int magProfit;
    const char* sellPrice;
    const char* upPrice;
    int workBenchAdd;
  };
  // The table's factor multiplies the one the dish already has, and the sell price is the row's
  // price times the product. Level 10 gives 21.72 × 2 = 43.44, shown as 43; level 20 gives 2 × 2 =
  // 4 and 51.42 × 4 = 205.68, shown as 206. Steps must be in rising level order, since next moves
  // on only when its level is met.
  const std::vector<Step> expected = {
      {2, 1, "11", "20", 0},     {9, 1, "20", "50.05", 0},  {10, 2, "43", "57.05", 1},
      {11, 2, "47", "65.04", 0}, {19, 2, "94", "185.5", 0}, {20, 4, "206", "211.5", 1},
  };
  std::size_t next = 0;
  // The loop ends when UpgradeFoodData returns null at the top level, 20.
  while (std::shared_ptr<Food_Data> up = orders->UpgradeFoodData(*dish)) {
    EXPECT_EQ(up, dish);  // the menu entry itself
    if (next < expected.size() && dish->foodLevel == expected[next].level) {
      const Step& s = expected[next++];
      SCOPED_TRACE(s.level);
      EXPECT_EQ(dish->magProfit, s.magProfit);
      EXPECT_EQ(dish->sellPrice->ToString(), s.sellPrice);
      EXPECT_EQ(dish->upPrice->ToString(), s.upPrice);
      EXPECT_EQ(dish->workBenchAdd, s.workBenchAdd);
    }
  }
  // Catches a level that was skipped, which the checks inside the loop would pass over in silence.
  EXPECT_EQ(next, expected.size());
  EXPECT_EQ(dish->foodLevel, 20);
  EXPECT_TRUE(dish->isLearn);
  EXPECT_EQ(dish->stageNum, 1);
  EXPECT_EQ(orders->GetNextFoodData(*dish), nullptr);
  EXPECT_EQ(orders->GetCurrentAllFoodLevel(), 20);
  // The table rows keep their own factors.
  EXPECT_EQ(orders->GetFoodData(1, 20)->magProfit, 2);
  EXPECT_EQ(orders->GetFoodData(1, 20)->sellPrice->ToString(), "51.42");

  // A dish that is not on the menu is not levelled.
  engine::LogCapture log;
  // GetCurrentFoodData returns a loose copy for dish 2, so the call must refuse it and leave the
  // menu as it was.
  EXPECT_EQ(orders->UpgradeFoodData(*orders->GetCurrentFoodData(2)), nullptr);
  EXPECT_EQ(orders->currentFoodDataList->size(), 1u);
}

TEST_F(OrderMenuTest, WorkBenchesCountTheAddingLevelsUpToAndIncludingTheDishLevel) {
  OpenStage();
  // A copy by value, so changing its level below leaves the table row alone.
  Food_Data dish = *orders->GetFoodData(1, 1);
  // Dish 1 adds a bench at levels 1, 10 and 20. Level 19 counts two of them and level 20 all
  // three; 25 lies past the last row and adds no more.
  for (auto [level, benches] : std::vector<std::pair<int, int>>{
           {0, 0}, {1, 1}, {9, 1}, {10, 2}, {19, 2}, {20, 3}, {25, 3}}) {
    dish.foodLevel = level;
    EXPECT_EQ(orders->GetWorkBenchCount(dish), benches) << "level " << level;
  }
}

TEST_F(OrderMenuTest, GoalIsTheFirstDishTopLevelTimesTheDishes) {
  struct Case {
    int stage;
    std::size_t dishes;
    int goal;
  };
  // Stage 1 has 2 dishes and a top level of 20, so the goal is 40. For stages 2 and 7 the top
  // levels are 75 / 3 = 25 and 105 / 3 = 35.
  for (Case c : {Case{1, 2, 40}, Case{2, 3, 75}, Case{7, 3, 105}}) {
    SCOPED_TRACE(c.stage);
    data = h.Start();
    MoveTo(c.stage);
    OpenStage();
    EXPECT_EQ(orders->GetStageFoodList().size(), c.dishes);
    EXPECT_EQ(orders->GetGoalFoodLevel(), c.goal);
  }
  EXPECT_THROW(orders->GetMaxFoodLevel(999), std::runtime_error);
}

TEST_F(OrderMenuTest, StarGradeTakesTheNextRowOrTheRowReachedAndTheTopCount) {
  OpenStage();
  // Star rows: level 5, 10, 15, 20, 25 of grade 1 (counts 1 to 5), 30 of grade 2, …
  struct Case {
    int level;
    bool isMax;
    int menuLevel;
    int grade;
    int topCount;
  };
  // Dish 1 of stage 1 tops out at 20, the grade-1 row of count 4.
  const std::vector<Case> cases = {
      {1, false, 5, 1, 4},  {5, false, 10, 1, 4},  {5, true, 5, 1, 4},
      {20, true, 20, 1, 4}, {20, false, 25, 1, 4}, {25, false, 30, 2, 5},
  };
  Food_Data dish = *orders->GetFoodData(1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.level << (c.isMax ? " max" : ""));
    dish.foodLevel = c.level;
    auto [grade, count] = orders->GetCurStarGrade(dish, c.isMax);
    EXPECT_EQ(grade.menu_level, c.menuLevel);
    EXPECT_EQ(grade.grade, c.grade);
    EXPECT_EQ(count, c.topCount);
  }
  // The gauge is the highest star level not above the given level, so 14 gives 10, and it is 0
  // below the first row.
  for (auto [level, gauge] : std::vector<std::pair<int, int>>{{4, 0}, {5, 5}, {14, 10}, {20, 20}}) {
    EXPECT_EQ(orders->GetCurrentGauge(level), gauge) << "level " << level;
  }

  // A star table that stops below the level asked is a table error.
  orders->listStarGradeData.resize(2);  // levels 5 and 10
  dish.foodLevel = 3;
  EXPECT_THROW(orders->GetCurStarGrade(dish, false), std::runtime_error);  // no row at 20
}

TEST_F(OrderMenuTest, ALocationWithoutMenuRowsGivesAnEmptyMenu) {
  MoveTo(1);
  data->location = 9;  // no table asset for it
  // The capture must exist before OpenStage, because the error is logged while the stage opens.
  engine::LogCapture log;
  OpenStage();
  EXPECT_TRUE(log.Contains("has no menu rows", engine::LogLevel::Error));
  // The lists are empty but not null, so callers can still read them, and the lookups answer null
  // or false instead of throwing.
  EXPECT_TRUE(orders->currentFoodDataList->empty());
  EXPECT_TRUE(orders->listUpgradeData->empty());
  EXPECT_EQ(orders->GetCurrentFoodData(1), nullptr);
  EXPECT_EQ(orders->GetFirstUpgradeData(), nullptr);
  EXPECT_FALSE(orders->IsUpgradeAvailable());
}

}  // namespace
}  // namespace game
