#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ArgumentError.h"
#include "data/AdRewardData.h"
#include "data/PlayerStateFixture.h"
#include "data/RBusinessTrip.h"
#include "data/RShopBag.h"
#include "data/UserSpecialShop.h"
#include "economy/CostumeDataManager.h"
#include "economy/ShoppingBagData.h"
#include "ui/ScreenHarness.h"
#include "ui/common/CommonPopupBase.h"

namespace game {
namespace {

using engine::DateTime;
using engine::TimeSpan;
using testing::CountingHud;
using testing::PlayerStateTest;

using PlayerStateRecordsTest = PlayerStateTest;

std::shared_ptr<Costume> MakeCostume(int num, bool equipped = false) {
  auto costume = std::make_shared<Costume>();
  costume->costumeNum = num;
  costume->isEquip = equipped;
  return costume;
}

TEST_F(PlayerStateRecordsTest, ListGetterHandsOutACopyOfTheSavedRecords) {
  data->AddUserData<Costume>(MakeCostume(1, true));
  data->AddUserData<Costume>(MakeCostume(2));
  data->AddUserData<Costume>(MakeCostume(3, true));
  SaveList<Costume> saved = User().costumes;

  SaveList<Costume> all = data->GetUserDataList<Costume>();
  ASSERT_EQ(all->size(), 3u);
  EXPECT_NE(all, saved);
  all->erase(all->begin());
  EXPECT_EQ(saved->size(), 3u);
  // Its records are the saved ones.
  all->front()->level = 5;
  EXPECT_EQ((*saved)[1]->level, 5);

  SaveList<Costume> worn =
      data->GetUserDataList<Costume>([](const Costume& c) { return c.isEquip; });
  ASSERT_EQ(worn->size(), 2u);
  EXPECT_EQ((*worn)[1], (*saved)[2]);

  data->UpdateUserDataList<Costume>(all);
  EXPECT_EQ(User().costumes, all);
  EXPECT_EQ(User().costumes->size(), 2u);
}

TEST_F(PlayerStateRecordsTest, SingleGetterAndUpdatesWorkOnTheSavedRecordItself) {
  auto toy = std::make_shared<Toy_Data>();
  toy->type = Toy_Type::Tip_Price;
  data->AddUserData<Toy_Data>(toy);
  EXPECT_EQ(
      data->GetUserData<Toy_Data>([](const Toy_Data& t) { return t.type == Toy_Type::Tip_Price; }),
      toy);
  EXPECT_EQ(
      data->GetUserData<Toy_Data>([](const Toy_Data& t) { return t.type == Toy_Type::Ad_Gem; }),
      nullptr);

  // A record that is not in the save is not added by an update.
  data->UpdateUserData<Toy_Data>(std::make_shared<Toy_Data>());
  EXPECT_EQ(User().listToyData->size(), 1u);

  // Grant records come in only through SetUserPackage; bag stacks are not replaced.
  data->AddUserData<Package_Buy_Data>(std::make_shared<Package_Buy_Data>());
  EXPECT_TRUE(User().listPackageBuy->empty());
  SaveList<ShoppingBag> bags = User().listShopBag;
  data->UpdateUserDataList<ShoppingBag>(nullptr);
  EXPECT_EQ(User().listShopBag, bags);

  // Lists the save holds as absent.
  User().listUpgradeData = nullptr;
  EXPECT_EQ(data->GetUserDataList<Upgrade_Data>(), nullptr);
  EXPECT_THROW(data->GetUserData<Upgrade_Data>([](const Upgrade_Data&) { return true; }),
               ArgumentError);
  EXPECT_THROW(data->GetUserData<Toy_Data>({}), ArgumentError);
  data->AddUserData<Upgrade_Data>(std::make_shared<Upgrade_Data>());
  ASSERT_TRUE(User().listUpgradeData);
  EXPECT_EQ(User().listUpgradeData->size(), 1u);
}

TEST_F(PlayerStateRecordsTest, DailyRecordsAreFoundByType) {
  EXPECT_NE(data->GetDailyData<RShopBag>(), nullptr);
  EXPECT_NE(data->GetDailyData<RBusinessTrip>(), nullptr);
  EXPECT_NE(data->GetDailyData<UserSpecialShop>(), nullptr);
  User().listDailyData = nullptr;
  EXPECT_EQ(data->GetDailyData<RBusinessTrip>(), nullptr);
}

TEST_F(PlayerStateRecordsTest, BusinessTripPaysOncePerUtcDayWithItsFallback) {
  struct Case {
    const char* etc;
    int gems;
  };
  const std::vector<Case> cases = {{"<business_trip>20</business_trip>", 20},
                                   {"<business_trip>many</business_trip>", 12},
                                   {"", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.etc);
    SetEtc(c.etc);
    User().currentGem = 0;
    Wait(24 * 3600);
    data->UpdateLastActiveTime(true);  // the reset of a new day
    EXPECT_TRUE(data->UpdateUserTrip());
    EXPECT_EQ(data->GetCurrentGem(), c.gems);
    EXPECT_FALSE(data->UpdateUserTrip());
    Wait(3600);
    data->UpdateLastActiveTime(true);
    EXPECT_FALSE(data->UpdateUserTrip());
    EXPECT_EQ(data->GetCurrentGem(), c.gems);
  }
}

TEST_F(PlayerStateRecordsTest, NewAppVersionPaysTenGemsOnceAndTellsThePlayer) {
  OpenStage();
  User().currentVersion = "0.0.1";
  data->CheckUserVersion();
  EXPECT_EQ(data->GetCurrentGem(), 10);
  EXPECT_EQ(User().currentVersion, engine::Services::GetDevice().AppVersion());
  ASSERT_TRUE(h.MessageBox()->IsShown());
  EXPECT_EQ(testing::BoxView{*h.MessageBox()}.Title(), "+10");
  data->CheckUserVersion();
  EXPECT_EQ(data->GetCurrentGem(), 10);
}

TEST_F(PlayerStateRecordsTest, RewardsAndFlags) {
  EXPECT_FLOAT_EQ(data->GetBaseProfit(), 1.0f);
  data->OnBaseReward();
  EXPECT_FLOAT_EQ(data->GetBaseProfit(), 2.0f);

  EXPECT_FALSE(data->ReviewCheck());
  data->SetReview(4);
  EXPECT_TRUE(data->ReviewCheck());
  EXPECT_EQ(User().reviewTime, Now());

  EXPECT_FALSE(data->SubscribeCheck());
  data->SubEvent();
  EXPECT_TRUE(data->SubscribeCheck());
  EXPECT_EQ(data->GetCurrentGem(), 300);

  Item_Box_Data costume;
  costume.reward_type = 4;
  costume.reward_value = 2;
  data->GiveItem(costume);
  ASSERT_EQ(User().costumes->size(), 1u);
  EXPECT_EQ(User().costumes->front()->costumeNum, 2);
  EXPECT_EQ(User().costumes->front()->level, 1);
  Item_Box_Data other;
  other.reward_type = 3;
  other.reward_value = 50;
  data->GiveItem(other);
  EXPECT_EQ(data->GetCurrentGem(), 300);
  EXPECT_EQ(User().costumes->size(), 1u);

  costume.reward_value = 99999;
  EXPECT_THROW(data->GiveItem(costume), std::runtime_error);
  EXPECT_EQ(User().costumes->size(), 1u);
}

// A boost item as the boost manager hands it over.
std::shared_ptr<Efficient> Started(int idx, DateTime now, int seconds = 600) {
  auto item = std::make_shared<Efficient>();
  item->idx = idx;
  item->remainTime = now + TimeSpan::FromSeconds(seconds);
  item->coolTime = now + TimeSpan::FromSeconds(60);
  item->count = 1;
  return item;
}

TEST_F(PlayerStateRecordsTest, BoughtBoostUsesStoredItemsFirstThenGems) {
  auto stored = Started(1, Now());
  stored->count = 2;
  stored->remainTime = Now();
  User().listEfficient->push_back(stored);
  User().currentGem = 15;

  struct Step {
    bool started;
    int count;
    int gems;
  };
  const std::vector<Step> steps = {{true, 1, 15}, {true, 0, 15}, {true, 0, 5}, {false, 0, 5}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    Wait(10);
    const DateTime endBefore = stored->remainTime;
    auto item = Started(1, Now());
    EXPECT_EQ(data->SetUserEfficientData(item, 10), steps[i].started);
    EXPECT_EQ(stored->count, steps[i].count);
    EXPECT_EQ(data->GetCurrentGem(), steps[i].gems);
    EXPECT_EQ(stored->remainTime, steps[i].started ? item->remainTime : endBefore);
  }
  EXPECT_EQ(User().listEfficient->size(), 1u);
  EXPECT_EQ(data->GetUserEfficientData(1), stored);
}

TEST_F(PlayerStateRecordsTest, FirstBoughtBoostPaysOrIsRefusedBeforeAnythingIsStored) {
  User().currentGem = 9;
  EXPECT_FALSE(data->SetUserEfficientData(Started(2, Now()), 10));
  EXPECT_EQ(data->GetUserEfficientData(2), nullptr);
  EXPECT_EQ(data->GetCurrentGem(), 9);

  User().currentGem = 10;
  EXPECT_TRUE(data->SetUserEfficientData(Started(2, Now()), 10));
  ASSERT_NE(data->GetUserEfficientData(2), nullptr);
  EXPECT_EQ(data->GetUserEfficientData(2)->count, 0);
  EXPECT_EQ(data->GetCurrentGem(), 0);

  // The dish promotion keeps its count (the promoted dish) and only takes the new end.
  auto promotion = Started(5, Now());
  promotion->count = 7;
  EXPECT_TRUE(data->SetUserEfficientData(promotion, 10));
  auto again = Started(5, Now(), 900);
  again->count = 1;
  EXPECT_TRUE(data->SetUserEfficientData(again, 10));
  EXPECT_EQ(promotion->count, 7);
  EXPECT_EQ(promotion->remainTime, again->remainTime);
}

TEST_F(PlayerStateRecordsTest, EveryNthBalloonIsSpecialAndLastsItsOwnTime) {
  struct Case {
    const char* etc;
    int period;
    int seconds;
  };
  const std::vector<Case> cases = {{"<balloon>3,90</balloon>", 3, 90},
                                   {"<balloon>x,y</balloon>", 6, 600},
                                   {"<balloon>0,90</balloon>", 6, 90},
                                   {"<balloon>3</balloon>", 3, 600},
                                   {"", 6, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.etc);
    SetEtc(c.etc);
    User().listEfficient = nullptr;
    for (int start = 1; start <= 2 * c.period; ++start) {
      Wait(1);
      auto item = Started(4, Now(), 30);
      ASSERT_TRUE(data->SetUserEfficientData(item, 0));
      std::shared_ptr<Efficient> balloon = data->GetUserEfficientData(4);
      EXPECT_EQ(balloon->count, start);
      EXPECT_EQ(balloon->coolTime, item->coolTime);
      const bool special = start % c.period == 0;
      EXPECT_EQ(balloon->isSpecial, special) << start;
      EXPECT_EQ(balloon->remainTime,
                special ? Now() + TimeSpan::FromSeconds(c.seconds) : item->remainTime);
    }
  }
}

TEST_F(PlayerStateRecordsTest, GrantedBoostItemsStackOnTheSavedRecord) {
  User().listEfficient = nullptr;
  data->AddUserEfficientData(Started(3, Now()));
  data->AddUserEfficientData(Started(3, Now()));
  data->AddUserEfficientData(Started(1, Now()));
  ASSERT_EQ(User().listEfficient->size(), 2u);
  EXPECT_EQ(data->GetUserEfficientData(3)->count, 2);
}

TEST_F(PlayerStateRecordsTest, AdBoostStartsExtendsFromItsEndAndIsCappedAtThirtyMinutes) {
  SetEtc("<ad_boost>300</ad_boost>");
  h.analytics->events.clear();
  const DateTime first = Now();
  data->SetUserAdData<AdBoostData>(nullptr, false);
  std::shared_ptr<AdBoostData> boost = data->GetUserAdData<AdBoostData>();
  ASSERT_NE(boost, nullptr);
  EXPECT_FLOAT_EQ(boost->priceM, 2.0f);
  EXPECT_EQ(boost->endTime, first + TimeSpan::FromSeconds(300));
  EXPECT_EQ(h.analytics->Count("ad_process"), 0);

  Wait(100);
  data->SetUserAdData<AdBoostData>(nullptr, false);
  EXPECT_EQ(boost->endTime, first + TimeSpan::FromSeconds(600));
  EXPECT_EQ(h.analytics->events.back().itemName, "boost_add");

  // A rewarded ad adds 20 s to a running boost on top of its own extension.
  data->AddBoostTime();
  EXPECT_EQ(boost->endTime, first + TimeSpan::FromSeconds(620));

  for (int i = 0; i < 6; ++i) data->SetUserAdData<AdBoostData>(nullptr, false);
  EXPECT_EQ(boost->endTime, Now() + TimeSpan::FromSeconds(30 * 60));

  // Once over, the next ad starts it again from now.
  Wait(3600);
  data->AddBoostTime();
  const DateTime ended = boost->endTime;
  EXPECT_LT(ended, Now());
  data->SetUserAdData<AdBoostData>(nullptr, false);
  EXPECT_EQ(boost->endTime, Now() + TimeSpan::FromSeconds(300));
  EXPECT_EQ(h.analytics->events.back().itemName, "boost");
  EXPECT_EQ(User().listAdData->size(), 1u);
}

TEST_F(PlayerStateRecordsTest, AdRecordsOtherThanTheBoost) {
  data->SetUserAdData<AdBoostData>(nullptr, true);
  ASSERT_NE(data->GetUserAdData<AdBoostData>(), nullptr);
  EXPECT_EQ(data->GetUserAdData<AdBoostData>()->endTime, Now());

  data->SetUserAdData<AdRewardData>(std::make_shared<AdRewardData>(), false);
  EXPECT_EQ(data->GetUserAdData<AdRewardData>(), nullptr);
  auto special = std::make_shared<SpecialRewardData>();
  special->type = 3;
  data->SetUserAdData<SpecialRewardData>(special, false);
  EXPECT_EQ(data->GetUserAdData<SpecialRewardData>(
                [](const SpecialRewardData& s) { return s.type == 3; }),
            special);
  EXPECT_EQ(User().listAdData->size(), 2u);
}

TEST_F(PlayerStateRecordsTest, AdBoostFollowsTheOwnedToys) {
  SetEtc("<ad_boost>300</ad_boost>");
  data->UpdateUserAdData<AdBoostData>();  // no boost yet: nothing to change
  EXPECT_EQ(data->GetUserAdData<AdBoostData>(), nullptr);

  data->SetUserAdData<AdBoostData>(nullptr, false);
  std::shared_ptr<AdBoostData> boost = data->GetUserAdData<AdBoostData>();
  boost->priceM = 9.0f;
  boost->baseTime = 1;
  data->UpdateUserAdData<AdBoostData>();
  EXPECT_FLOAT_EQ(boost->priceM, 2.0f);
  EXPECT_EQ(boost->baseTime, 300);

  auto price = std::make_shared<Toy_Data>();
  price->type = Toy_Type::Ad_Boost;
  price->value = 2.4f;
  auto time = std::make_shared<Toy_Data>();
  time->type = Toy_Type::Ad_Boost_Time;
  time->value = 1.5f;
  data->AddUserData<Toy_Data>(price);
  data->AddUserData<Toy_Data>(time);
  data->UpdateUserAdData<AdBoostData>();
  EXPECT_FLOAT_EQ(boost->priceM, 2.4f);
  EXPECT_EQ(boost->baseTime, 450);
}

TEST_F(PlayerStateRecordsTest, PassesAreMadeOnFirstUseAndClaimedUpToTheOpenStage) {
  User().listPass = nullptr;
  EXPECT_THROW(data->SetUserPassData(1, 0, false), std::runtime_error);
  try {
    data->SetUserPassData(1, 0, false);
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "PassDataIsNull");
  }

  data->location = 2;
  data->stage = 4;
  std::shared_ptr<Pass> current = data->GetUserPassData(2);
  EXPECT_EQ(current->localNum, 2);
  EXPECT_FALSE(current->isPremium);
  EXPECT_EQ(data->GetUserPassData(2), current);
  data->SetUserPassData(2, 1, false);
  EXPECT_EQ(current->rewardFreeStage, 4);
  EXPECT_EQ(current->rewardPremiumStage, 0);

  std::shared_ptr<Pass> earlier = data->MakeUserPassData(1, true);
  EXPECT_TRUE(earlier->isPremium);
  data->SetUserPassData(1, 3, true);
  EXPECT_EQ(earlier->rewardPremiumStage, 7);
  EXPECT_EQ(data->MakeUserPassData(1, false), earlier);
  EXPECT_FALSE(earlier->isPremium);
  EXPECT_EQ(User().listPass->size(), 2u);
}

TEST_F(PlayerStateRecordsTest, HelpCharacterIsReplacedWhole) {
  auto help = std::make_shared<Help_Character>();
  help->charIdx = 3;
  data->SetUserHelpData(help);
  EXPECT_EQ(data->GetUserHelpData(), help);
}

std::shared_ptr<ShoppingBag> Bag(int type, int quantity, int picks = 0) {
  auto bag = std::make_shared<ShoppingBag>();
  bag->bagType = type;
  bag->quantity = quantity;
  bag->pickCount = picks;
  return bag;
}

TEST_F(PlayerStateRecordsTest, BagsMergeIntoTheStackOfTheirType) {
  std::shared_ptr<ShoppingBag> saved = Bag(1, 1, 4);
  User().listShopBag->push_back(saved);
  data->UpdateUserBagData(Bag(1, 2, 0));
  EXPECT_EQ(saved->quantity, 3);
  EXPECT_EQ(saved->pickCount, 4);
  std::shared_ptr<ShoppingBag> other = Bag(3, 1);
  data->UpdateUserBagData(other);
  EXPECT_EQ(User().listShopBag->size(), 2u);
  EXPECT_EQ(data->GetShopBagByType(3), other);
  EXPECT_EQ(data->GetShopBagByType(4), nullptr);
}

TEST_F(PlayerStateRecordsTest, MainScreenOffersTheHighestStackOfThreeOrMore) {
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<ShoppingBag>> stacks;
    int tutorialStep;
    int offered;  // index into stacks, -1 for none
  };
  const std::vector<Case> cases = {
      {"highest big enough", {Bag(4, 1), Bag(3, 5), Bag(1, 10)}, 20, 1},
      {"unsorted save", {Bag(1, 10), Bag(4, 3), Bag(3, 5)}, 20, 1},
      {"equal types keep save order", {Bag(2, 3), Bag(2, 8)}, 20, 0},
      {"two bags are not offered", {Bag(2, 2), Bag(1, 1)}, 20, -1},
      {"tutorial bag whatever its size", {Bag(3, 9), Bag(2, 0)}, 9, 1},
      {"tutorial without its bag", {Bag(3, 9)}, 9, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *User().listShopBag = c.stacks;
    User().tutorialStep = c.tutorialStep;
    EXPECT_EQ(data->GetFirstShopBag(), c.offered < 0 ? nullptr : c.stacks[c.offered]);
  }
}

std::shared_ptr<Toy_Data> Toy(Toy_Type type, int level, float value = 0) {
  auto toy = std::make_shared<Toy_Data>();
  toy->type = type;
  toy->level = level;
  toy->value = value;
  return toy;
}

TEST_F(PlayerStateRecordsTest, SavedToyValuesFollowTheTable) {
  // Sample rows: toy 1 is 5 + 1 a level, toy 3 is 2 + 0.2 a level.
  std::shared_ptr<Toy_Data> tip = Toy(Toy_Type::Tip_Percent, 4, 99);
  std::shared_ptr<Toy_Data> boost = Toy(Toy_Type::Ad_Boost, 1, 99);
  data->AddUserData<Toy_Data>(tip);
  data->AddUserData<Toy_Data>(boost);
  data->SetToyData();
  EXPECT_FLOAT_EQ(tip->value, 8.0f);
  EXPECT_FLOAT_EQ(boost->value, 2.0f);

  // A toy without a row keeps its saved value and the others still follow the table.
  tip->value = 99;
  std::shared_ptr<Toy_Data> unknown = Toy(static_cast<Toy_Type>(42), 1, 3.5f);
  data->AddUserData<Toy_Data>(unknown);
  EXPECT_NO_THROW(data->SetToyData());
  EXPECT_FLOAT_EQ(tip->value, 8.0f);
  EXPECT_FLOAT_EQ(unknown->value, 3.5f);
}

TEST_F(PlayerStateRecordsTest, AdSkipRaisesTheBoostTimeToyToItsTopLevel) {
  // Sample row 7: max level 10, value 1 + 0.1 a level.
  struct Case {
    const char* name;
    std::shared_ptr<Toy_Data> owned;
    int level;
    float value;
  };
  const std::vector<Case> cases = {
      {"not owned", nullptr, 10, 1.9f},
      {"below the top", Toy(Toy_Type::Ad_Boost_Time, 3, 1.2f), 10, 1.9f},
      {"already at the top", Toy(Toy_Type::Ad_Boost_Time, 10, 5.0f), 10, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    User().adSkip = false;
    User().listToyData = MakeSaveList<Toy_Data>();
    if (c.owned) data->AddUserData<Toy_Data>(c.owned);
    data->AdSkip();
    EXPECT_TRUE(data->GetAdSkip());
    ASSERT_EQ(User().listToyData->size(), 1u);
    const Toy_Data& toy = *User().listToyData->front();
    EXPECT_EQ(toy.type, Toy_Type::Ad_Boost_Time);
    EXPECT_EQ(toy.level, c.level);
    EXPECT_NEAR(toy.value, c.value, 1e-5);
  }
}

TEST_F(PlayerStateRecordsTest, ToyManagerRefreshesSavedToysAndBuildsTheAdBaseRecordsAtStart) {
  data->AddUserData<Toy_Data>(Toy(Toy_Type::Tip_Percent, 3, 1.0f));
  User().confirmTime = Now();
  ASSERT_TRUE(data->SaveGame());

  data = h.Start(Now());
  AddDataManager* toys = AddDataManager::getInstance();
  EXPECT_EQ(toys->GetToyBaseList().size(), 9u);
  ASSERT_EQ(User().listToyData->size(), 1u);
  EXPECT_FLOAT_EQ(User().listToyData->front()->value, 7.0f);

  // Sample etc: "ad_boost" 300, "ad_reawrd" 10,1800,600,0.
  ASSERT_NE(toys->GetAdBaseData<AdBoostData>(), nullptr);
  EXPECT_FLOAT_EQ(toys->GetAdBaseData<AdBoostData>()->priceM, 2.0f);
  EXPECT_EQ(toys->GetAdBaseData<AdBoostData>()->baseTime, 300);
  std::shared_ptr<AdRewardData> reward = toys->GetAdBaseData<AdRewardData>();
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->gem_reward, 10);
  EXPECT_EQ(reward->limit_time, 1800);
  EXPECT_EQ(reward->cool_time, 600);
  EXPECT_EQ(reward->event_reward, "0");
  ASSERT_NE(toys->GetAdBaseData<SpecialRewardData>(), nullptr);
  EXPECT_EQ(toys->GetAdBaseData<SpecialRewardData>()->limit_time, 120);
  EXPECT_EQ(toys->GetAdBaseData<AdRewardData>([](const AdRewardData& r) { return r.type == 5; }),
            nullptr);
}

std::shared_ptr<Package_Buy_Data> Grant(const char* code, int result, bool rewardCheck = false) {
  auto grant = std::make_shared<Package_Buy_Data>();
  grant->packageCode = code;
  grant->processResult = result;
  grant->rewardCheck = rewardCheck;
  return grant;
}

TEST_F(PlayerStateRecordsTest, PackageGrantCompletesItsPendingRecordOrIsKept) {
  std::shared_ptr<Package_Buy_Data> done = Grant("gem_1", 0);
  std::shared_ptr<Package_Buy_Data> pending = Grant("gem_1", 1);
  User().listPackageBuy->push_back(done);
  User().listPackageBuy->push_back(pending);

  std::shared_ptr<Package_Buy_Data> completed = Grant("gem_1", 0, true);
  completed->buyTime = Now();
  data->SetUserPackage(completed);
  ASSERT_EQ(User().listPackageBuy->size(), 2u);
  EXPECT_EQ(pending->processResult, 0);
  EXPECT_TRUE(pending->rewardCheck);
  EXPECT_EQ(pending->buyTime, Now());

  data->SetUserPackage(Grant("gem_1", 0));
  data->SetUserPackage(Grant("bag_2", 1));
  EXPECT_EQ(User().listPackageBuy->size(), 4u);
  EXPECT_EQ(data->GetUserDataList<Package_Buy_Data>(
                    [](const Package_Buy_Data& p) { return p.packageCode == "gem_1"; })
                ->size(),
            3u);
}

}  // namespace
}  // namespace game
