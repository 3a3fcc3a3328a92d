#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/Costume.h"
#include "data/Upgrade_Type.h"
#include "economy/CostumeDataManager.h"
#include "engine/ParticleSystem.h"
#include "scenarios/SampleStage.h"
#include "stage/OrderManager.h"
#include "stage/StaffFloorFixture.h"
#include "stage/characters/Driver.h"

namespace game::testing {
namespace {

class ServiceRoadTest : public StaffFloorTest {
 protected:
  // Nothing of the order is left anywhere: queues empty, no figure holding an order or a
  // dish, the chair free and the bench unclaimed.
  void ExpectFloorClear(const std::shared_ptr<Chair>& chair,
                        const std::vector<Staff*>& staff) const {
    EXPECT_TRUE(stage->Orders.empty());
    EXPECT_TRUE(stage->listMainOrders.empty());
    EXPECT_FALSE(chair->customer);
    for (const auto& bench : stage->Benches) EXPECT_FALSE(bench->Worker);
    for (Staff* s : staff) {
      EXPECT_EQ(s->order, nullptr);
      EXPECT_EQ(s->food, nullptr);
    }
  }
};

TEST_F(ServiceRoadTest, HallDishIsTakenCookedAndServedByOneServerAndPaidOnce) {
  SetHall(true);
  auto chair = AddChair(6, 6);
  AddBench(2, 2);
  Server* server = AddStaff<Server>(9.6f, 2.4f);
  SetMoney("0");
  const CustomNumeric price = Price(static_cast<int>(Character_Type::Server));
  ASSERT_NE(price.ToString(), CustomNumeric().ToString());
  h.world->GetRandom().Script({0.0});  // a single portion
  Customer* guest = SeatGuest(chair);

  ASSERT_GT(TickUntil([&] {
              return guest->current_order && guest->current_order->data == Order::Order_data::End;
            }),
            0);
  EXPECT_EQ(guest->current_order->count, 0);
  EXPECT_EQ(guest->current_order->food, dish);
  ASSERT_GT(TickUntil([&] { return !guest->GetGameObject().ActiveSelf(); }), 0);
  EXPECT_EQ(stage->wCustomers.size(), 1u);  // walked out into the pool
  EXPECT_EQ(data->GetUserDollarData()->ToString(), price.ToString());
  ASSERT_GT(TickUntil([&] {
              return server->state == Character_State::idle && server->GetActionCount() == 0;
            }),
            0);
  ExpectFloorClear(chair, {server});
  EXPECT_TRUE(stage->aCustomers.empty());
  EXPECT_EQ(data->GetUserDollarData()->ToString(), price.ToString());
}

TEST_F(ServiceRoadTest, KitchenDishGoesFromChefOverThePlateToTheServer) {
  SetHall(false);
  auto chair = AddChair(6, 6);
  AddBench(2, 2);
  auto plate = AddPlate(4.8f, 3.6f);
  Chef* chef = AddStaff<Chef>(1.2f, 1.2f);
  Server* server = AddStaff<Server>(9.6f, 2.4f);
  SetMoney("0");
  const CustomNumeric price = Price(static_cast<int>(Character_Type::Chef));
  ASSERT_NE(price.ToString(), CustomNumeric().ToString());
  h.world->GetRandom().Script({0.0});
  Customer* guest = SeatGuest(chair);

  bool plated = false;
  ASSERT_GT(TickUntil([&] {
              plated = plated || !plate->orderFood.empty();
              return guest->current_order && guest->current_order->data == Order::Order_data::End;
            }),
            0);
  EXPECT_TRUE(plated);
  EXPECT_TRUE(plate->orderFood.empty());
  EXPECT_EQ(data->GetUserDollarData()->ToString(), price.ToString());
  TickUntil([&] { return chef->GetActionCount() == 0 && server->GetActionCount() == 0; }, 200);
  ExpectFloorClear(chair, {chef, server});
}

TEST_F(ServiceRoadTest, ASceneEndedWithADishOnAPlateFreesTheDishAndThePlate) {
  SetHall(false);
  auto chair = AddChair(6, 6);
  AddBench(2, 2);
  auto plate = AddPlate(4.8f, 3.6f);
  Chef* chef = AddStaff<Chef>(1.2f, 1.2f);
  Server* server = AddStaff<Server>(9.6f, 2.4f);
  h.world->GetRandom().Script({0.0});
  SeatGuest(chair);
  // The server takes the order and goes off shift: the dish stays on its plate.
  ASSERT_GT(TickUntil([&] { return chef->state == Character_State::cook; }), 0);
  server->GetGameObject().SetActive(false);
  ASSERT_GT(TickUntil([&] { return !plate->orderFood.empty(); }), 0);
  std::weak_ptr<KitchenFood> plateLeft = plate;
  std::weak_ptr<Order> dishLeft = plate->orderFood.front();
  ASSERT_EQ(dishLeft.lock()->plate.lock(), plate);
  plate.reset();
  chair.reset();

  h.world.reset();
  EXPECT_TRUE(plateLeft.expired());
  EXPECT_TRUE(dishLeft.expired());
}

// The player wears a costume that gives every figure `chance` percent of perfect dishes.
void WearPerfectChance(DataManager& data, int chance) {
  CostumeDataManager* costumes = CostumeDataManager::getInstance();
  Costume_Data row;
  row.idx = row.costume_num = 1;
  row.option_num = static_cast<int>(CostumeAbilityType::all_perfect_food);
  row.grade = row.sub_grade = 1;
  row.option_value = chance;
  costumes->listCostumeData = {row};
  Costume_Grade grade;
  grade.idx = grade.grade = grade.sub_grade = 1;
  costumes->listCostumeGrade = {grade};
  auto costume = std::make_shared<Costume>();
  costume->costumeNum = costume->grade = costume->subGrade = costume->level = 1;
  costume->isEquip = true;
  data.AddUserData<Costume>(costume);
}

TEST_F(ServiceRoadTest, APerfectDishIsPaidAndShownByItsOwnRollNotByTheMenuRecord) {
  SetHall(true);
  AddBench(2, 2);
  Server* server = AddStaff<Server>(9.6f, 2.4f);
  auto* sparkle = server->GetGameObject().GetComponentInChildren<engine::ParticleSystem>(true);
  ASSERT_NE(sparkle, nullptr);
  WearPerfectChance(*data, 50);
  SetMoney("0");
  const CustomNumeric price = Price(static_cast<int>(Character_Type::Server));
  // Two guests of one portion each; the one server cooks and serves them one after the other.
  Customer* first = SeatGuest(AddChair(6, 6));
  Customer* second = SeatGuest(AddChair(6, 8.4f));

  struct Served {
    bool perfect = false;
    bool sparkleShown = false;
    std::string price;
  };
  // Cooks the next dish with the given perfect roll (0 perfect, 1 not: the draw is out of
  // 101 against the 50 % chance) and follows it to the table.
  auto serveNext = [&](double roll) {
    Served seen;
    EXPECT_GT(TickUntil([&] { return server->state == Character_State::cook; }), 0);
    h.world->Tick(2);  // past the skip roll at the start of the cooking
    h.world->GetRandom().Script({roll});
    EXPECT_GT(TickUntil([&] { return server->food != nullptr; }), 0);
    seen.perfect = server->food->isPerfect;
    seen.sparkleShown = sparkle->GetGameObject().ActiveSelf();
    seen.price = server->totalPrice ? server->totalPrice->ToString() : "";
    EXPECT_GT(TickUntil([&] { return server->food == nullptr; }), 0);
    EXPECT_EQ(h.world->GetRandom().ScriptedLeft(), 0u);
    return seen;
  };
  const Served perfect = serveNext(0.0);
  const Served plain = serveNext(1.0);

  EXPECT_TRUE(perfect.perfect);
  EXPECT_TRUE(perfect.sparkleShown);
  EXPECT_EQ(perfect.price, (price * 5.0f).ToString());
  // The second dish was claimed while the menu record still said perfect; its own roll holds.
  EXPECT_FALSE(plain.perfect);
  EXPECT_FALSE(plain.sparkleShown);
  EXPECT_EQ(plain.price, price.ToString());
  EXPECT_EQ(data->GetUserDollarData()->ToString(), (price * 6.0f).ToString());
  EXPECT_FALSE(dish->isPerfect);  // the menu record keeps the last roll for the save
  EXPECT_EQ(first->current_order->data, Order::Order_data::End);
  EXPECT_EQ(second->current_order->data, Order::Order_data::End);
}

// A boat on the sample drive-through stage, with a server and a chef bought.
TEST(BoatRoadTest, ABoatOrdersIsCookedForAndServedAtThePickupPointPaysAndSailsIntoThePool) {
  SampleStage s;
  s.Start();
  s.MoveTo(1, 6, 20);
  s.SaveMenu(6, 7, true);
  s.SaveMenu(6, 9, true);
  s.SaveUpgrade(6, Upgrade_Type::servCount, 1);
  s.SaveUpgrade(6, Upgrade_Type::chefCount, 1);
  StageManager* stage = s.Enter(/*asNew=*/false);
  ASSERT_NE(stage, nullptr);
  ASSERT_TRUE(stage->Enabled());
  ASSERT_TRUE(stage->isDriveTh);
  stage->Customer_Cnt = 1;
  const CustomNumeric start = *s.data->GetUserDollarData();

  ASSERT_TRUE(s.RunUntil([&] { return !stage->aDrivers.empty(); }, 3.0));
  auto* boat = dynamic_cast<Driver*>(stage->aDrivers.front().Get());
  ASSERT_NE(boat, nullptr);
  ASSERT_TRUE(s.RunUntil([&] { return boat->current_orders.has_value(); }, 60.0));
  // What its entries are worth: each portion pays its dish's price as cooked.
  auto* menu = OrderManager::CheckInstance();
  CustomNumeric owed;
  int portions = 0;
  for (const auto& entry : *boat->current_orders) {
    const int cook =
        static_cast<int>(entry->directOrder ? Character_Type::Server : Character_Type::Chef);
    const CustomNumeric each =
        stage->GetFoodTotalPrice(*menu->GetCurrentFoodData(entry->food->foodNum), cook);
    for (int i = 0; i < entry->count; ++i) owed = owed + each;
    portions += entry->count;
  }
  ASSERT_GT(portions, 0);
  EXPECT_LE(portions, 10);
  stage->Customer_Cnt = 0;  // no second boat

  // Every portion is handed over at the counter's dispense point, once the boat is ready.
  auto* server = dynamic_cast<Server*>(stage->servers.front().Get());
  ASSERT_NE(server, nullptr);
  const engine::Vector3 dispense = stage->DTable->DSPosition->Position();
  int handed = 0;
  std::shared_ptr<Order> carried;
  ASSERT_TRUE(s.RunUntil(
      [&] {
        if (carried && server->order != carried) {
          ++handed;
          const engine::Vector3 at = server->GetTransform().Position();
          EXPECT_NEAR(at.x, dispense.x, 0.7f);
          EXPECT_NEAR(at.y, dispense.y, 0.7f);
        }
        carried = server->food ? server->order : nullptr;
        if (carried) {
          EXPECT_TRUE(boat->isReady);
        }
        return !boat->GetGameObject().ActiveSelf();
      },
      240.0));
  EXPECT_EQ(handed, portions);
  EXPECT_EQ(s.data->GetUserDollarData()->ToString(), (start + owed).ToString());
  // Parked in the pool, its lane cell given up, and nothing of its order left anywhere.
  EXPECT_TRUE(stage->aDrivers.empty());
  ASSERT_EQ(stage->wDrivers.size(), 1u);
  EXPECT_EQ(stage->wDrivers.front().Get(), boat);
  for (const auto& p : stage->driverPositions) EXPECT_NE(p.driver.Get(), boat);
  EXPECT_FALSE(boat->current_orders.has_value());
  EXPECT_EQ(boat->waitOrder->data, Order::Order_data::End);
  EXPECT_TRUE(stage->Orders.empty());
  EXPECT_TRUE(stage->listMainOrders.empty());
  for (const auto& plate : stage->Plates) EXPECT_TRUE(plate->orderFood.empty());
  for (const auto& bench : stage->Benches) EXPECT_FALSE(bench->Worker);
}

}  // namespace
}  // namespace game::testing
