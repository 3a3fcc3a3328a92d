#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "stage/StaffFloorFixture.h"

namespace game::testing {
namespace {

// A guest that writes every portion it is handed into the run's log with the price the
// portion carried.
class LoggingGuest : public SeatedGuest {
 public:
  std::vector<std::string>* log = nullptr;
  CustomNumeric* paid = nullptr;
  std::set<int>* dishes = nullptr;

  void FoodReceive(const std::shared_ptr<Order>& order) override {
    const CustomNumeric price = order->totalPrice ? *order->totalPrice : CustomNumeric();
    *paid = *paid + price;
    if (order->food) dishes->insert(order->food->foodNum);
    log->push_back(std::to_string(GetWorld().GetClock().FrameCount()) + " " +
                   GetGameObject().Name() + " dish " +
                   std::to_string(order->food ? order->food->foodNum : -1) + " " +
                   price.ToString());
    SeatedGuest::FoodReceive(order);
  }
};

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

    const int frames = minutes * 60 * 20;
    for (int f = 1; f <= frames; ++f) {
      if (f % 20 == 0 && static_cast<int>(stage->aCustomers.size()) < guestCount) {
        if (auto chair = stage->Check_Empty_Chair()) {
          engine::GameObject* go = h.world->CreateGameObject("Guest" + std::to_string(r.guests++));
          go->GetTransform().SetParent(characters);
          go->GetTransform().SetPosition(chair->CPosition->Position());
          auto* guest = go->AddComponent<LoggingGuest>();
          guest->type = Character_Type::Customer;
          guest->log = &r.log;
          guest->paid = &paid;
          guest->dishes = &r.dishes;
          guest->chair = chair;
          chair->customer = go;
          stage->Set_Awake_Customer(guest);
          auto waiting = std::make_shared<Order>();
          waiting->data = Order::Order_data::Wait;
          waiting->customer = go;
          waiting->table = chair->OPosition;
          stage->Set_Order(waiting);
        }
      }
      h.world->Tick();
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
