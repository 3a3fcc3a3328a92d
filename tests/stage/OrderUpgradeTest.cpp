#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/Costume.h"
#include "economy/CostumeDataManager.h"
#include "engine/FakeAnalytics.h"
#include "stage/OrderFixture.h"

namespace game {
namespace {

using OrderUpgradeTest = testing::OrderTest;

// Stage 1's first upgrades: 50 money or 10 gems, then 62.5 or 10.
TEST_F(OrderUpgradeTest, BuyingMarksTheSavedRecordAppliesItOnceAndRedraws) {
  OpenStage();
  SetMoney("100");
  hud->redraws = 0;
  std::shared_ptr<Upgrade_Data> first = orders->GetFirstUpgradeData();
  ASSERT_EQ(first, orders->listUpgradeData->front());

  EXPECT_TRUE(orders->UpgradeProcess(first, true));
  EXPECT_EQ(MoneyText(), "50");
  EXPECT_TRUE(User().listUpgradeData->front()->isActive);
  EXPECT_EQ(stage->operatedUpgrades, std::vector<std::shared_ptr<Upgrade_Data>>{first});
  EXPECT_GT(hud->redraws, 0);
  EXPECT_EQ(orders->GetFirstUpgradeData(), (*orders->listUpgradeData)[1]);

  // Bought once is bought: neither path pays or applies it again.
  User().currentGem = 100;
  EXPECT_FALSE(orders->UpgradeProcess(first, true));
  EXPECT_FALSE(orders->UpgradeProcess(first, false));
  EXPECT_FALSE(orders->OperationUpgrade(first, 5));
  EXPECT_EQ(MoneyText(), "50");
  EXPECT_EQ(data->GetCurrentGem(), 100);
  EXPECT_EQ(stage->operatedUpgrades.size(), 1u);

  ASSERT_TRUE(data->SaveGame());
  EXPECT_TRUE(h.SavedTree().user->listUpgradeData->front()->isActive);
  EXPECT_FALSE((*h.SavedTree().user->listUpgradeData)[1]->isActive);
}

TEST_F(OrderUpgradeTest, APurchaseThatCannotBePaidChangesNothing) {
  struct Case {
    const char* name;
    bool isDirect;
    const char* money;
    int gems;
    bool bought;
    const char* moneyAfter;
    int gemsAfter;
  };
  const std::vector<Case> cases = {
      {"money exact", true, "50", 0, true, "0", 0},
      {"money short", true, "49", 99, false, "49", 99},
      {"gems exact", false, "999", 10, true, "999", 0},
      {"gems short", false, "999", 9, false, "999", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data = h.Start();
    OpenStage();
    SetMoney(c.money);
    User().currentGem = c.gems;
    hud->redraws = 0;
    std::shared_ptr<Upgrade_Data> first = orders->GetFirstUpgradeData();

    EXPECT_EQ(orders->UpgradeProcess(first, c.isDirect), c.bought);
    EXPECT_EQ(first->isActive, c.bought);
    EXPECT_EQ(MoneyText(), c.moneyAfter);
    EXPECT_EQ(data->GetCurrentGem(), c.gemsAfter);
    EXPECT_EQ(stage->operatedUpgrades.size(), c.bought ? 1u : 0u);
    EXPECT_EQ(hud->redraws > 0, c.bought);
  }
}

TEST_F(OrderUpgradeTest, QuickBuyPaysTheGivenGemsAndLogsIt) {
  OpenStage();
  User().currentGem = 30;
  std::shared_ptr<Upgrade_Data> first = orders->GetFirstUpgradeData();
  EXPECT_TRUE(orders->OperationUpgrade(first, 25));
  EXPECT_EQ(data->GetCurrentGem(), 5);
  EXPECT_TRUE(first->isActive);
  EXPECT_EQ(h.analytics->events.back(), (engine::FakeAnalytics::Entry{"upgrade", "quick_25"}));

  const std::size_t events = h.analytics->events.size();
  std::shared_ptr<Upgrade_Data> second = orders->GetFirstUpgradeData();
  for (int price : {6, -5}) {
    EXPECT_FALSE(orders->OperationUpgrade(second, price)) << price;
  }
  EXPECT_FALSE(second->isActive);
  EXPECT_EQ(data->GetCurrentGem(), 5);
  EXPECT_EQ(h.analytics->events.size(), events);
  EXPECT_EQ(stage->operatedUpgrades.size(), 1u);
}

TEST_F(OrderUpgradeTest, AvailabilityIsTheFirstUnboughtUpgradeAgainstTheMoney) {
  OpenStage();
  SetMoney("50");
  EXPECT_TRUE(orders->IsUpgradeAvailable());
  SetMoney("49");
  EXPECT_FALSE(orders->IsUpgradeAvailable());

  // The next unbought one decides: 62.5 after the first.
  orders->listUpgradeData->front()->isActive = true;
  SetMoney("62");
  EXPECT_FALSE(orders->IsUpgradeAvailable());

  for (auto& up : *orders->listUpgradeData) up->isActive = true;
  SetMoney("999z");
  EXPECT_EQ(orders->GetFirstUpgradeData(), nullptr);
  EXPECT_FALSE(orders->IsUpgradeAvailable());
}

// Costume 8 at grade 1, worn, cuts upgrade prices by 4 %: the first upgrade costs 48.
TEST_F(OrderUpgradeTest, TheUpgradePriceCutIsWhatIsOfferedAndWhatIsCharged) {
  struct Case {
    bool wearsCostume;
    const char* money;
    bool available;
    const char* moneyAfter;
  };
  const std::vector<Case> cases = {
      {true, "48", true, "0"},     // between the cut and the listed price
      {true, "100", true, "52"},   // the cut price is what is paid
      {true, "47", false, "47"},   // below the cut price
      {false, "48", false, "48"},  // no cut without the costume
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.money << (c.wearsCostume ? " worn" : ""));
    data = h.Start();
    if (c.wearsCostume) {
      auto costume = std::make_shared<Costume>();
      costume->costumeNum = 8;
      costume->grade = 1;
      costume->slot = 2;
      costume->isEquip = true;
      data->AddUserData<Costume>(costume);
    }
    OpenStage();
    SetMoney(c.money);
    EXPECT_EQ(orders->GetUpgradePrice(*orders->GetFirstUpgradeData()).ToString(),
              c.wearsCostume ? "48" : "50");
    EXPECT_EQ(orders->IsUpgradeAvailable(), c.available);
    EXPECT_EQ(orders->UpgradeProcess(orders->GetFirstUpgradeData(), true), c.available);
    EXPECT_EQ(MoneyText(), c.moneyAfter);
  }
}

TEST_F(OrderUpgradeTest, ACutBeyondTheWholePriceMakesTheUpgradeFree) {
  auto costume = std::make_shared<Costume>();
  costume->costumeNum = 8;
  costume->grade = 1;
  costume->isEquip = true;
  data->AddUserData<Costume>(costume);
  for (auto& row : CostumeDataManager::getInstance()->listCostumeData) {
    if (row.costume_num == 8 && row.option_num == 11) row.option_value = 150;
  }
  OpenStage();
  SetMoney("0");
  EXPECT_EQ(orders->GetUpgradePrice(*orders->GetFirstUpgradeData()).ToString(), "0");
  EXPECT_TRUE(orders->IsUpgradeAvailable());
  EXPECT_TRUE(orders->UpgradeProcess(orders->GetFirstUpgradeData(), true));
  EXPECT_EQ(MoneyText(), "0");
}

TEST_F(OrderUpgradeTest, AtStepTwoOnlyAMoneyPurchaseClearsTheUpgradeButtonSlot) {
  User().tutorialStep = 2;
  OpenStage();
  engine::Transform* button = &h.world->CreateGameObject("buy")->GetTransform();
  tutorial->targets[OrderManager::kUpgradeButtonSlot] = button;
  User().currentGem = 50;
  SetMoney("10");

  EXPECT_FALSE(orders->UpgradeProcess(orders->GetFirstUpgradeData(), true));  // too little
  EXPECT_TRUE(orders->UpgradeProcess(orders->GetFirstUpgradeData(), false));  // gems
  EXPECT_EQ(tutorial->targets[OrderManager::kUpgradeButtonSlot].Get(), button);

  SetMoney("100");
  EXPECT_TRUE(orders->UpgradeProcess(orders->GetFirstUpgradeData(), true));
  EXPECT_EQ(tutorial->targets[OrderManager::kUpgradeButtonSlot].Get(), nullptr);
}

TEST_F(OrderUpgradeTest, BoughtUpgradesStartTheirTutorialSteps) {
  struct Case {
    int step;
    int stage;
    int bought;
    std::vector<int> played;
    bool adReward;
  };
  const std::vector<Case> cases = {
      {5, 2, 3, {5}, false},        {5, 2, 2, {}, false},     {5, 1, 3, {}, false},
      {7, 3, 3, {7}, false},        {7, 2, 3, {}, false},     {8, 1, 5, {}, false},
      {8, 1, 6, {}, true},          {8, 5, 9, {8}, true},     {11, 4, 10, {11}, false},
      {11, 4, 9, {}, false},        {12, 4, 18, {12}, false}, {12, 4, 17, {}, false},
      {15, 6, 15, {15, 16}, false}, {16, 6, 15, {16}, false}, {16, 5, 15, {}, false},
      {18, 7, 20, {18}, false},     {18, 7, 19, {}, false},   {9, 4, 18, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "step " << c.step << " stage " << c.stage << " bought " << c.bought);
    data = h.Start();
    MoveTo(c.stage);
    User().tutorialStep = c.step;
    OpenStage();
    ASSERT_GE(orders->listUpgradeData->size(), static_cast<std::size_t>(c.bought));
    for (int i = 0; i < c.bought; ++i) (*orders->listUpgradeData)[i]->isActive = true;
    orders->TutorialCheck();
    EXPECT_EQ(tutorial->playedSteps, c.played);
    EXPECT_EQ(hud->adRewardStarts, c.adReward ? 1 : 0);
    EXPECT_EQ(hud->adRewardFirst, c.adReward);
  }

  // A purchase runs the check: the ninth upgrade at step 8.
  data = h.Start();
  User().tutorialStep = 8;
  OpenStage();
  for (int i = 0; i < 8; ++i) (*orders->listUpgradeData)[i]->isActive = true;
  User().currentGem = 100;
  EXPECT_TRUE(orders->UpgradeProcess(orders->GetFirstUpgradeData(), false));
  EXPECT_EQ(tutorial->playedSteps, std::vector<int>{8});
}

}  // namespace
}  // namespace game
