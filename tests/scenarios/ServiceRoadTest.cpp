#include <gtest/gtest.h>

#include "stage/StaffFloorFixture.h"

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

}  // namespace
}  // namespace game::testing
