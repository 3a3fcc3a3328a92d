#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/Upgrade_Type.h"
#include "scenarios/SampleStage.h"
#include "scenarios/ServiceWatch.h"
#include "stage/StaffFloorFixture.h"

namespace game::testing {
namespace {

struct RunResult {
  std::vector<std::string> log;
  std::string moneyGained;
  std::string paidSum;
  int maxActive = 0;
  double maxIdleHolding = 0;
  bool benchShared = false;
  int guests = 0;
  std::set<int> dishes;
};

RunResult ResultOf(const ServiceWatch& watch, const CustomNumeric& gained) {
  RunResult r;
  r.log = watch.log;
  r.moneyGained = gained.ToString();
  r.paidSum = watch.paid.ToString();
  r.maxActive = watch.maxActive;
  r.maxIdleHolding = watch.maxIdleHoldingSeconds;
  r.benchShared = watch.benchShared;
  r.dishes = watch.dishes;
  return r;
}

// Ten simulated minutes of a floor with three tables, two servers and a chef, one hall
// dish and one kitchen dish; a new guest sits down each second while fewer than the guest
// count are seated and a chair is free.
class SteadyFloor : public StaffFloorTest {
 public:
  void TestBody() override {}
  void Open() { SetUp(); }
  void Close() { TearDown(); }

  RunResult Run(uint64_t seed, int minutes) {
    h.world->GetRandom().Seed(seed);
    SetHall(false);
    auto hallDish = dish->Copy();
    hallDish->foodNum = dish->foodNum + 1000;
    hallDish->isLearn = true;
    orders->currentFoodDataList->push_back(hallDish);
    InfoOf(hallDish->foodNum).kitchen_hall_sortation = true;

    std::vector<std::shared_ptr<Chair>> chairs;
    for (float y : {3.6f, 6.0f, 8.4f}) {
      chairs.push_back(AddChair(8.4f, y));
      chairs.push_back(AddChair(12.0f, y));
    }
    AddBench(1.2f, 1.2f);
    auto hallBench = AddBench(3.6f, 1.2f);
    hallBench->order->food = hallDish;
    AddPlate(2.4f, 6.0f);
    AddPlate(2.4f, 8.4f);
    AddStaff<Chef>(1.2f, 3.6f);
    AddStaff<Server>(6.0f, 4.8f);
    AddStaff<Server>(6.0f, 7.2f);
    const int guestCount = 4;
    const int cap = std::min<int>(guestCount, static_cast<int>(chairs.size()));
    const CustomNumeric start = *data->GetUserDollarData();
    ServiceWatch watch(*stage);
    const engine::Vector3 entrance{13.2f, 10.8f, 0};
    int guests = 0;

    const int frames = minutes * 60 * 20;
    for (int f = 1; f <= frames; ++f) {
      if (f % 20 == 0 && static_cast<int>(stage->aCustomers.size()) < guestCount &&
          stage->Check_Empty_Chair()) {
        if (!stage->wCustomers.empty()) {
          Character* pooled = stage->wCustomers.front().Get();
          stage->wCustomers.pop_front();
          pooled->GetTransform().SetPosition(entrance);
          pooled->GetGameObject().SetActive(true);
          stage->Set_Awake_Customer(pooled);
        } else {
          AddGuest(entrance);
        }
        ++guests;
      }
      h.world->Tick();
      watch.AfterFrame(f, 0.05);
    }
    RunResult r = ResultOf(watch, *data->GetUserDollarData() - start);
    r.guests = guests;
    EXPECT_LE(r.maxActive, cap);
    return r;
  }
};

TEST(ServiceSteadyStateTest, TenMinutesOfServiceAddUpAndRepeatWithTheSeed) {
  RunResult runs[2];
  for (RunResult& run : runs) {
    SteadyFloor floor;
    floor.Open();
    run = floor.Run(42, 10);
    floor.Close();
  }
  const RunResult& r = runs[0];
  EXPECT_GT(r.log.size(), 20u);
  EXPECT_EQ(r.dishes.size(), 2u);  // both the hall and the kitchen road ran
  EXPECT_EQ(r.moneyGained, r.paidSum);
  EXPECT_LE(r.maxActive, 4);
  EXPECT_FALSE(r.benchShared);
  EXPECT_LE(r.maxIdleHolding, 30.0);
  EXPECT_EQ(runs[0].log, runs[1].log);
}

// The sample stage 1-2 resumed with a kitchen dish and a hall dish learned (three benches
// each), two servers and a chef bought and more guests allowed than it has chairs; the
// stage brings its own guests.
RunResult RunSampleStage(uint64_t seed, double seconds) {
  SampleStage s;
  s.Start();
  s.h.world->GetRandom().Seed(seed);
  s.MoveTo(1, 2, 20);
  for (int dish : {1, 2}) s.SaveMenu(2, dish, true, 20);
  s.SaveUpgrade(2, Upgrade_Type::servCount, 2);
  s.SaveUpgrade(2, Upgrade_Type::chefCount, 1);
  s.SaveUpgrade(2, Upgrade_Type::custCount, 12);
  StageManager* stage = s.Enter(/*asNew=*/false);
  RunResult r;
  if (stage == nullptr || !stage->Enabled()) {
    ADD_FAILURE() << "the stage did not open";
    return r;
  }
  EXPECT_EQ(stage->servers.size(), 2u);
  EXPECT_EQ(stage->chefs.size(), 1u);
  EXPECT_GT(stage->Customer_Cnt, static_cast<int>(stage->Chairs.size()));
  const int cap = std::min<int>(stage->Customer_Cnt, static_cast<int>(stage->Chairs.size()));
  const CustomNumeric start = *s.data->GetUserDollarData();
  ServiceWatch watch(*stage);
  const double frame = s.h.world->GetClock().FrameDelta();
  const int frames = static_cast<int>(seconds / frame);
  for (int f = 1; f <= frames; ++f) {
    s.h.world->Tick();
    watch.AfterFrame(f, frame);
  }
  r = ResultOf(watch, *s.data->GetUserDollarData() - start);
  EXPECT_LE(r.maxActive, cap);
  return r;
}

TEST(ServiceSteadyStateTest, TenMinutesOnASampleStageAddUpAndRepeatWithTheSeed) {
  const RunResult first = RunSampleStage(7, 600);
  const RunResult second = RunSampleStage(7, 600);
  EXPECT_GT(first.log.size(), 50u);
  EXPECT_EQ(first.dishes, (std::set<int>{1, 2}));
  EXPECT_NE(first.paidSum, CustomNumeric().ToString());
  EXPECT_EQ(first.moneyGained, first.paidSum);
  EXPECT_FALSE(first.benchShared);
  EXPECT_LE(first.maxIdleHolding, 30.0);
  EXPECT_EQ(first.log, second.log);
}

}  // namespace
}  // namespace game::testing
