/*
 * Checks the economy manager that works out toys, ad rewards, timed boosts and stage passes from
 * the loaded tables and the player's save. Waking the manager reads the raw tables and the etc
 * document once, so tests of that step edit them first, while the others wake it and then replace
 * its finished lists. Operations act on the saved user data, so each test compares the saved
 * records, the gem balance or the logged analytics events afterwards. Refused operations have to
 * leave all of these as they were.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/AdBoostData.h"
#include "data/AdRewardData.h"
#include "data/DataManager.h"
#include "data/DataManagerHarness.h"
#include "data/Efficient.h"
#include "data/Pass.h"
#include "data/XmlLoader.h"
#include "economy/AddDataManager.h"
#include "engine/Clock.h"
#include "engine/FakeAnalytics.h"
#include "engine/Log.h"
#include "engine/TimeSpan.h"
#include "engine/World.h"

namespace game::testing {
namespace {

// Builds a save record with a value of its own, which need not agree with the toy table; the
// set-up test relies on that difference.
std::shared_ptr<Toy_Data> SavedToy(Toy_Type type, int level, float value) {
  auto toy = std::make_shared<Toy_Data>();
  toy->type = type;
  toy->level = level;
  toy->value = value;
  return toy;
}

// A toy costs its base value at level 1 and gains the upgrade value with each further level, up to
// maxLevel.
Toy ToyRow(int idx, float value, float upgrade, int maxLevel) {
  Toy row;
  row.idx = idx;
  row.value = value;
  row.upgrade_value = upgrade;
  row.max_level = maxLevel;
  return row;
}

// Location and stage say when the step opens; the two quantities are the gems of the free and the
// premium track.
Pass_Data PassRow(int location, int stage, int free, int premium) {
  Pass_Data row;
  row.local_num = location;
  row.target_stage = stage;
  row.reward_quantity = free;
  row.pre_reward_quantity = premium;
  return row;
}

// A booted new player; the manager wakes when a test asks for it, so a test may first
// change the raw tables and the etc document it reads.
class AddDataTest : public ::testing::Test {
 protected:
  void SetUp() override { data = h.Start(); }

  // The first call creates the manager and runs its set-up, so changes to the raw tables must come
  // before it.
  AddDataManager* Wake() { return AddDataManager::getInstance(); }
  User_Data& User() { return *data->all_data.user; }
  // Replaces the whole etc document: entries a test does not list are absent afterwards, not taken
  // from the sample.
  void SetEtc(const std::string& entries) {
    const std::string doc = "<Root>" + entries + "</Root>";
    ASSERT_TRUE(data->xmlLoader->etcDoc.load_string(doc.c_str()));
  }

  DataManagerHarness h;
  DataManager* data = nullptr;
};

TEST_F(AddDataTest, SetUpSkipsABadStepOrValueAndKeepsTheRest) {
  engine::LogCapture log;
  // Offline: the first and third values are no numbers; the reward lacks its text.
  SetEtc(
      "<offline>soon,7200,x,2.5</offline><ad_boost>300</ad_boost>"
      "<ad_reawrd>10,zz,600</ad_reawrd>");
  // No table row has type 42, so this toy tests that an unknown record is logged and skipped
  // without stopping the one after it.
  User().listToyData->push_back(SavedToy(static_cast<Toy_Type>(42), 2, 9.0f));
  std::shared_ptr<Toy_Data> tip = SavedToy(Toy_Type::Tip_Percent, 3, 99.0f);
  User().listToyData->push_back(tip);
  // A broken pass table must not cost the boost rows read after it, nor the reverse.
  data->xmlLoader->PassList = {XmlRow{{"local_num", XmlValue{std::string("first")}}}};

  AddDataManager* add = Wake();
  // Sample toy 1 is 5 + 1 a level; the unknown toy keeps its saved value.
  EXPECT_FLOAT_EQ(tip->value, 7.0f);
  EXPECT_FLOAT_EQ(User().listToyData->front()->value, 9.0f);
  EXPECT_TRUE(log.Contains("ToyData_42_IsNull", engine::LogLevel::Error));

  const Offline_Data& offline = add->GetOfflineData();
  // Position by position, "soon,7200,x,2.5" gives 0, 7200, 0 and 2.5: a bad value becomes zero and
  // does not shift its neighbours.
  EXPECT_EQ(offline.minTime, 0);
  EXPECT_EQ(offline.maxTime, 7200);
  EXPECT_EQ(offline.priceM, 0);
  EXPECT_FLOAT_EQ(offline.adPriceM, 2.5f);

  ASSERT_EQ(add->listAdData.size(), 3u);
  std::shared_ptr<AdRewardData> reward = add->GetAdBaseData<AdRewardData>();
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->gem_reward, 10);
  // "zz" is no number, so the limit is 0, yet the 600 behind it is still read. The missing fourth
  // entry stays nullopt, which keeps it apart from an empty text.
  EXPECT_EQ(reward->limit_time, 0);
  EXPECT_EQ(reward->cool_time, 600);
  EXPECT_EQ(reward->event_reward, std::nullopt);

  EXPECT_TRUE(add->GetPassData().empty());
  EXPECT_TRUE(log.Contains("Location passes", engine::LogLevel::Error));
  EXPECT_FALSE(add->GetEfficientData().empty());
  EXPECT_FALSE(add->GetToyBaseList().empty());
  // The raw rows are dropped once read.
  EXPECT_TRUE(data->xmlLoader->ToyList.empty());
  EXPECT_TRUE(data->xmlLoader->EfficientList.empty());
}

TEST_F(AddDataTest, ToysAreBoughtThenLevelledToTheirTopLevel) {
  AddDataManager* add = Wake();
  // One row with round numbers: value 1.0, plus 0.5 a level, top level 3. That gives 1.0, 1.5 and
  // 2.0 in the steps below.
  add->listToyBase = {ToyRow(9, 1.0f, 0.5f, 3)};
  auto& events = h.analytics->events;
  struct Step {
    bool bought;
    int level;
    float value;
    const char* logged;
  };
  const std::vector<Step> steps = {
      {true, 1, 1.0f, "9_1"}, {false, 2, 1.5f, "9_2"}, {false, 3, 2.0f, "9_3"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.logged);
    // True means the toy was new and has been bought; false means an owned one went up a level.
    EXPECT_EQ(add->ToyManagement(9), step.bought);
    std::shared_ptr<Toy_Data> toy = add->GetUserToy(Toy_Type::Ad_Reward_Price);
    ASSERT_NE(toy, nullptr);
    EXPECT_EQ(toy->level, step.level);
    EXPECT_FLOAT_EQ(toy->value, step.value);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "toy");
    EXPECT_EQ(events.back().itemName, step.logged);
  }
  // Three calls must have changed one record, not added three.
  ASSERT_EQ(User().listToyData->size(), 1u);

  // Remembered so that the two refused calls below can be shown to log nothing.
  const std::size_t logged = events.size();
  try {
    add->ToyManagement(9);
    ADD_FAILURE() << "a toy at its top level was raised";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "UserToyData_9_LevelMax");
  }
  EXPECT_EQ(add->GetUserToy(Toy_Type::Ad_Reward_Price)->level, 3);
  EXPECT_THROW(add->ToyManagement(5), std::runtime_error);  // no row
  EXPECT_EQ(User().listToyData->size(), 1u);
  EXPECT_EQ(events.size(), logged);
}

TEST_F(AddDataTest, AdBoostToysReachTheSavedIncomeBoost) {
  AddDataManager* add = Wake();
  add->listToyBase = {ToyRow(3, 3.0f, 0.5f, 5), ToyRow(7, 2.0f, 0.5f, 5)};
  data->SetUserAdData<AdBoostData>(nullptr, false);
  // Fetched before the toys are raised: the manager must update this very saved object, as the
  // checks read it without fetching it again.
  std::shared_ptr<AdBoostData> boost = data->GetUserAdData<AdBoostData>();
  ASSERT_NE(boost, nullptr);

  add->ToyManagement(3);
  EXPECT_FLOAT_EQ(boost->priceM, 3.0f);
  add->ToyManagement(3);
  EXPECT_FLOAT_EQ(boost->priceM, 3.5f);
  add->ToyManagement(7);  // sample etc: an ad adds 300 s
  // The toy's value 2.0 multiplies the ad's 300 seconds, which makes 600.
  EXPECT_EQ(boost->baseTime, 600);
}

TEST_F(AddDataTest, BoostStartPaysOrRefusesAndAnUnknownItemStartsNothing) {
  AddDataManager* add = Wake();
  const Efficient_Data* row = add->GetEfficientRow(1);
  ASSERT_NE(row, nullptr);
  const engine::DateTime now = h.world->GetClock().UtcNow();
  struct Case {
    const char* name;
    int idx;
    int gems;
    bool started;
    int gemsAfter;
  };
  const std::vector<Case> cases = {
      {"gems short", 1, row->price - 1, false, row->price - 1},
      {"paid", 1, row->price + 5, true, 5},
      {"no such item", 99, 500, false, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the record of the previous case, otherwise a start left over from it would look like
    // one made here.
    User().listEfficient = nullptr;
    User().currentGem = c.gems;
    EXPECT_EQ(add->EfficientStart(c.idx), c.started);
    EXPECT_EQ(data->GetCurrentGem(), c.gemsAfter);
    std::shared_ptr<Efficient> saved = data->GetUserEfficientData(c.idx);
    if (!c.started) {
      EXPECT_EQ(saved, nullptr);
      continue;
    }
    ASSERT_NE(saved, nullptr);
    // Running time and cool-down are both counted from the moment of the start, not one after the
    // other.
    EXPECT_EQ(saved->remainTime, now + engine::TimeSpan::FromSeconds(row->ap_time));
    EXPECT_EQ(saved->coolTime, now + engine::TimeSpan::FromSeconds(row->cool_time));
  }
}

TEST_F(AddDataTest, ABoostStartedAgainPaysAgainAndRunsFromNowWithoutAddingOn) {
  AddDataManager* add = Wake();
  const Efficient_Data& row = *add->GetEfficientRow(1);
  User().currentGem = row.price * 2;
  ASSERT_TRUE(add->EfficientStart(1));
  engine::Clock& clock = h.world->GetClock();
  // Moves the clock so that a restart can be told from an extension: the new end must be ap_time
  // after this later moment, without the time left from the first start.
  clock.JumpUtc(engine::TimeSpan::FromSeconds(100));
  ASSERT_TRUE(add->EfficientStart(1));
  EXPECT_EQ(data->GetCurrentGem(), 0);
  std::shared_ptr<Efficient> saved = data->GetUserEfficientData(1);
  EXPECT_EQ(saved->remainTime, clock.UtcNow() + engine::TimeSpan::FromSeconds(row.ap_time));
  EXPECT_EQ(User().listEfficient->size(), 1u) << "one record an item";
  EXPECT_FALSE(add->EfficientStart(1)) << "no gems left for a third start";
}

TEST_F(AddDataTest, PassClaimsFollowTheOpenStageOfTheirLocation) {
  AddDataManager* add = Wake();
  // Location 1 has three steps at stages 2, 4 and 6, which sum to 60 free and 600 premium gems;
  // the later locations have one step each.
  add->listPassData = {PassRow(1, 2, 10, 100), PassRow(1, 4, 20, 200), PassRow(1, 6, 30, 300),
                       PassRow(2, 1, 1, 11), PassRow(3, 1, 5, 50)};
  // The player stands at stage 3 of location 2, so location 1 is finished and location 3 not yet
  // reached.
  data->location = 2;
  data->stage = 3;
  EXPECT_EQ(add->GetPassData([](const Pass_Data& r) { return r.local_num == 1; }).size(), 3u);

  struct Case {
    int location;
    std::pair<int, int> able;
  };
  // An earlier location is open to stage 7, a later one not at all.
  for (const Case& c : {Case{1, {60, 600}}, Case{2, {1, 11}}, Case{3, {0, 0}}}) {
    SCOPED_TRACE(c.location);
    EXPECT_EQ(add->GetPassRewardAble(c.location), c.able);
  }

  User().currentGem = 0;
  // Premium without the premium pass: nothing paid, nothing marked.
  EXPECT_EQ(add->GetPassReward(1, 0, true), 0);
  EXPECT_EQ(data->GetUserPassData(1)->rewardPremiumStage, 0);
  EXPECT_EQ(add->GetPassReward(1, 0, false), 60);
  // The stage passed in was 0, but a finished location is marked up to stage 7, so a second claim
  // finds nothing.
  EXPECT_EQ(data->GetUserPassData(1)->rewardFreeStage, 7);
  // Unlocks the premium track; the claim refused earlier now pays in full because nothing had been
  // marked then.
  data->MakeUserPassData(1, true);
  EXPECT_EQ(add->GetPassReward(1, 0, true), 600);
  EXPECT_EQ(add->GetPassReward(1, 0, true), 0);  // nothing left
  EXPECT_EQ(add->GetPassReward(3, 0, false), 0);
  EXPECT_EQ(data->GetUserPassData(3)->rewardFreeStage, 0);
  // 60 free and 600 premium gems, each paid once.
  EXPECT_EQ(data->GetCurrentGem(), 660);
}

TEST_F(AddDataTest, CurrentLocationPassOpensStepsAsStagesAreReached) {
  AddDataManager* add = Wake();
  add->listPassData = {PassRow(1, 2, 10, 100), PassRow(1, 4, 20, 200), PassRow(1, 6, 30, 300)};
  data->location = 1;
  data->stage = 3;
  // At stage 3 just the step at stage 2 is open.
  EXPECT_EQ(add->GetPassRewardAble(1), std::make_pair(10, 100));
  EXPECT_EQ(add->GetPassReward(1, 3, false), 10);
  EXPECT_EQ(data->GetUserPassData(1)->rewardFreeStage, 3);
  // The two tracks keep separate marks, so the free claim leaves the 100 premium gems waiting.
  EXPECT_EQ(add->GetPassRewardAble(1), std::make_pair(0, 100));
  data->stage = 4;
  // Reaching stage 4 opens the second step: 20 free gems, since the first step was claimed, and
  // 100 + 200 premium gems, as none were.
  EXPECT_EQ(add->GetPassRewardAble(1), std::make_pair(20, 300));
}

}  // namespace
}  // namespace game::testing
