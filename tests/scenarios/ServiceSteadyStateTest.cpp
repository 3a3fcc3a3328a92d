#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "stage/StaffFloorFixture.h"

namespace game::testing {
namespace {

struct RunResult {
  std::vector<std::string> log;
  std::string moneyGained;
  std::string paidSum;
  int maxActive = 0;
  int maxIdleHolding = 0;
  bool benchShared = false;
  int guests = 0;
  std::set<int> dishes;
};

// Ten simulated minutes of a floor with three tables, two servers and a chef, one hall
// dish and one kitchen dish; a new guest sits down each second while fewer than the guest
// count are seated and a chair is free.
class SteadyFloor : public StaffFloorTest {
 public:
  void TestBody() override {}
  void Open() { SetUp(); }
  void Close() { TearDown(); }

  RunResult Run(uint64_t seed, int minutes) {
    RunResult r;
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
    std::vector<Staff*> staff = {AddStaff<Chef>(1.2f, 3.6f), AddStaff<Server>(6.0f, 4.8f),
                                 AddStaff<Server>(6.0f, 7.2f)};
    const int guestCount = 4;
    const int cap = std::min<int>(guestCount, static_cast<int>(chairs.size()));
    const CustomNumeric start = *data->GetUserDollarData();
    CustomNumeric paid;
    std::map<Staff*, int> idleHolding;
    struct Carried {
      std::shared_ptr<Order> order;
      std::shared_ptr<CustomNumeric> price;
    };
    std::map<Staff*, Carried> carried;
    const engine::Vector3 entrance{13.2f, 10.8f, 0};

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
        ++r.guests;
      }
      h.world->Tick();
      // A portion is paid when a server lets go of the dish it carried: at its table.
      for (Staff* s : staff) {
        Carried& c = carried[s];
        if (c.order && s->order != c.order && dynamic_cast<Server*>(s) != nullptr) {
          const CustomNumeric price = c.price ? *c.price : CustomNumeric();
          paid = paid + price;
          r.dishes.insert(c.order->food ? c.order->food->foodNum : -1);
          r.log.push_back(std::to_string(f) + " " + s->GetGameObject().Name() + " dish " +
                          std::to_string(c.order->food ? c.order->food->foodNum : -1) + " " +
                          price.ToString());
        }
        c.order = s->food ? s->order : nullptr;
        c.price = s->totalPrice;
      }
      r.maxActive = std::max(r.maxActive, static_cast<int>(stage->aCustomers.size()));
      std::set<const engine::Transform*> benches;
      for (Staff* s : staff) {
        if (s->state == Character_State::cook && s->order) {
          if (!benches.insert(s->order->workBench.Get()).second) r.benchShared = true;
        }
        int& held = idleHolding[s];
        held = s->state == Character_State::idle && s->order ? held + 1 : 0;
        r.maxIdleHolding = std::max(r.maxIdleHolding, held);
      }
    }
    EXPECT_LE(r.maxActive, cap);
    r.moneyGained = (*data->GetUserDollarData() - start).ToString();
    r.paidSum = paid.ToString();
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
  EXPECT_LE(r.maxIdleHolding, 30 * 20);
  EXPECT_EQ(runs[0].log, runs[1].log);
}

}  // namespace
}  // namespace game::testing
