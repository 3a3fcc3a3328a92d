/*
 * Runs staff and guests frame by frame on the hand-built floor and checks how a dish order moves
 * between them: from a guest to the server, into the stage's dish list, through the chef's cooking
 * to a plate, and back into the list for serving. Tests put orders, benches and plates in place,
 * tick the world until a state is reached, then look at the order, the figure and the stage's
 * lists. Several tests repeat the run with other values, so they switch off the figures and empty
 * the lists before the next round.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "stage/StaffFloorFixture.h"

namespace game::testing {
namespace {

using D = Order::Order_data;

// Adds a way to list a dish without a guest and server, and a frame counter for timing one state.
class StaffActionTest : public StaffFloorTest {
 protected:
  // A kitchen dish waiting in the dish list, as a taken order leaves it.
  std::shared_ptr<Order> ListKitchenDish() {
    auto portion = std::make_shared<Order>();
    portion->data = D::Order;
    portion->food = dish;
    // A dish that is not a direct order is left for a chef to cook. The order points at the shared
    // dish record, so a later change to its making time applies to it too.
    portion->directOrder = false;
    portion->count = 1;
    stage->Set_Food_Order(portion);
    return portion;
  }

  // Frames the figure spends in `s`, from the first frame it is in it until it leaves it.
  int FramesIn(Character* c, Character_State s, int limit = 2000) {
    // The world ticks before the state is read, and frames before the first match are not counted.
    // The result is -1 if the state is never seen or has not ended within the limit.
    int frames = 0;
    bool seen = false;
    for (int i = 0; i < limit; ++i) {
      h.world->Tick();
      if (c->state == s) {
        seen = true;
        ++frames;
      } else if (seen) {
        return frames;
      }
    }
    return -1;
  }
};

TEST_F(StaffActionTest, EveryPortionOfAGuestOrderIsItsOwnDishOrder) {
  SetHall(false);
  // The ordered quantity is random, so several seeds are tried and the checks hold for whatever
  // quantity comes up.
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    h.world->GetRandom().Seed(seed);
    auto chair = AddChair(6, 6);
    Server* server = AddStaff<Server>(7.2f, 6);
    Customer* guest = SeatGuest(chair);
    ASSERT_GT(
        TickUntil([&] { return guest->current_order && guest->current_order->data == D::Order; }),
        0);
    const int q = guest->current_order->count;
    ASSERT_GE(q, 1);
    // An order of three gives three list entries, each still carrying the full count of 3. The
    // first entry is the guest's own order object and not a copy.
    ASSERT_EQ(static_cast<int>(stage->listMainOrders.size()), q);
    EXPECT_EQ(stage->listMainOrders.front(), guest->current_order);
    for (const auto& portion : stage->listMainOrders) {
      EXPECT_EQ(portion->data, D::Order);
      EXPECT_EQ(portion->count, q);
      EXPECT_EQ(portion->food, dish);
      EXPECT_FALSE(portion->directOrder);
      EXPECT_EQ(portion->table.Get(), guest->pur_chair->OPosition.Get());
    }
    EXPECT_EQ(server->order, nullptr);
    // The next seed reuses the same floor, so the dish list is emptied, both figures are switched
    // off, and the chair and the guest's order are released.
    stage->listMainOrders.clear();
    server->GetGameObject().SetActive(false);
    guest->GetGameObject().SetActive(false);
    stage->Clear_Chair(chair);
    stage->Order_End(guest);
  }
}

// Time is counted in frames of 0.05 seconds: 6 × 0.5 = 3 seconds is about 60 frames. The tolerance
// of 0.11 allows for two frames of delay.
TEST_F(StaffActionTest, CookingTakesTheScaledMakeTime) {
  struct Case {
    int makeTime;
    float timeM;
    double seconds;
  };
  SetHall(false);
  AddBench(1.2f, 1.2f);
  AddPlate(4.8f, 1.2f);
  for (Case c : {Case{6, 0.5f, 3.0}, Case{4, 1.0f, 4.0}, Case{0, 1.0f, 0.0}}) {
    dish->makeTime = c.makeTime;
    // Replaces the whole upgrade list, so the factor of the previous case does not carry over.
    stage->foodUpgradeData = {std::make_shared<FoodUpData>(FoodUpData{dish->foodNum, 1, c.timeM})};
    Chef* chef = AddStaff<Chef>(1.2f, 1.2f);
    ListKitchenDish();
    const int frames = FramesIn(chef, Character_State::cook);
    // The bar is full on the frame its time is reached and the dish is done on the next.
    EXPECT_NEAR(frames * 0.05, c.seconds, 0.11) << c.makeTime << " x " << c.timeM;
    chef->GetGameObject().SetActive(false);
    stage->listMainOrders.clear();
    for (const auto& plate : stage->Plates) plate->orderFood.clear();
  }
}

// Both plates are empty by the time the cooking ends, and the tie goes to the one added first. Had
// the plate been picked when the cooking began, the other one would have won, as the first still
// held an order then.
TEST_F(StaffActionTest, AChefDishGetsTheLeastBusyPlateWhenItsCookingEnds) {
  SetHall(false);
  AddBench(1.2f, 1.2f);
  auto busy = AddPlate(4.8f, 1.2f);
  auto free = AddPlate(7.2f, 1.2f);
  busy->orderFood.push_back(std::make_shared<Order>());
  Chef* chef = AddStaff<Chef>(1.2f, 1.2f);
  auto portion = ListKitchenDish();
  ASSERT_GT(TickUntil([&] { return chef->state == Character_State::cook; }), 0);
  busy->orderFood.clear();  // the first plate empties while the dish cooks
  ASSERT_GT(TickUntil([&] { return portion->data == D::Expedition; }), 0);
  EXPECT_EQ(portion->plate.lock(), busy);
  EXPECT_NE(portion->food, dish);  // the plated dish carries its own record
  EXPECT_EQ(chef->food, dish);
  ASSERT_NE(portion->totalPrice, nullptr);
  // The price is fixed at plating and uses character number 2, the chef who cooked the dish.
  EXPECT_EQ(portion->totalPrice->ToString(), Price(2).ToString());
  ASSERT_GT(TickUntil([&] { return !busy->orderFood.empty(); }), 0);
  EXPECT_EQ(stage->listMainOrders.back(), portion);  // listed again for the servers
  (void)free;
}

TEST_F(StaffActionTest, AFreeServerTakesTheWaitingGuestBeforeAPlatedDish) {
  SetHall(false);
  auto plate = AddPlate(4.8f, 1.2f);
  auto plated = std::make_shared<Order>();
  plated->data = D::Expedition;
  plated->food = dish;
  plated->directOrder = false;
  plated->plate = plate;
  plate->orderFood.push_back(plated);
  stage->Set_Food_Order(plated);
  Customer* guest = SeatGuest(AddChair(6, 6));
  ASSERT_GT(TickUntil([&] { return !stage->Orders.empty(); }), 0);
  // The server comes in after both jobs exist, so its very first frame has to choose between them.
  // The plated dish stays in the list for later.
  Server* server = AddStaff<Server>(9.6f, 2.4f);
  h.world->Tick();
  ASSERT_NE(server->order, nullptr);
  EXPECT_EQ(server->order->data, D::Wait);
  EXPECT_EQ(server->order->customer.Get(), &guest->GetGameObject());
  EXPECT_EQ(stage->listMainOrders.size(), 1u);
}

TEST_F(StaffActionTest, AChefOnItsWayToRestIsSentToWorkFromWhereItStands) {
  SetHall(false);
  AddBench(1.2f, 8.4f);
  Chef* chef = AddStaff<Chef>(12, 1.2f);
  // One frame passes with no dish listed, so the chef is idle before it is sent to rest.
  h.world->Tick();
  engine::Transform* rest = Anchor("Rest", 1.2f, 1.2f);
  chef->ActionStart<TargetMove>(&chef->GetGameObject(), rest, Character_State::idleMove);
  for (int i = 0; i < 20; ++i) h.world->Tick();
  ASSERT_EQ(chef->state, Character_State::idleMove);
  const engine::Vector3 stopped = chef->GetTransform().Position();
  ASSERT_LT(stopped.x, 11.0f);
  auto portion = ListKitchenDish();
  h.world->Tick();
  EXPECT_EQ(chef->order, portion);
  EXPECT_EQ(chef->state, Character_State::move);
  // At the walking speed of 6 set by the fixture, a 0.05 second frame covers 0.3, so a difference
  // under 0.5 means the chef carried on from its place and did not jump.
  EXPECT_LT(std::abs(chef->GetTransform().Position().x - stopped.x), 0.5f);
  ASSERT_GT(TickUntil([&] { return chef->state == Character_State::cook; }), 0);
}

// The limit is inclusive: with exactly 0 seconds left the help character still takes the dish, at
// -0.5 it does not.
TEST_F(StaffActionTest, TheHelpCharacterTakesWorkUntilItsTimeIsBelowZero) {
  SetHall(false);
  AddBench(1.2f, 1.2f);
  for (double remain : {-0.5, 0.0}) {
    Chef* help = AddStaff<Chef>(2.4f, 2.4f);
    help->type = Character_Type::Help;
    // Captured by value because the figure outlives this round of the loop.
    help->helpRemainTime = [remain] { return remain; };
    ListKitchenDish();
    h.world->Tick();
    EXPECT_EQ(help->order != nullptr, remain >= 0) << remain;
    help->GetGameObject().SetActive(false);
    stage->listMainOrders.clear();
  }
}

TEST_F(StaffActionTest, CookingWithoutAnEnabledRoleGivesTheBenchBack) {
  SetHall(false);
  auto bench = AddBench(1.2f, 1.2f);
  Chef* chef = AddStaff<Chef>(9.6f, 1.2f);
  auto portion = ListKitchenDish();
  ASSERT_GT(TickUntil([&] { return chef->state == Character_State::move; }), 0);
  // The bench is reserved as soon as the chef sets off, before any cooking, so it has to be
  // released if the cooking cannot go ahead.
  ASSERT_TRUE(bench->Worker);
  chef->SetEnabled(false);  // the walk still arrives and the cooking starts without a cook
  ASSERT_GT(TickUntil([&] { return !bench->Worker; }, 400), 0);
  // The order was not cooked, so it keeps its ordered state.
  EXPECT_EQ(portion->data, D::Order);
}

TEST(FaceTheTableTest, TurnsTowardTheTable) {
  struct Case {
    engine::Vector3 guest;
    int direction;
  };
  const engine::Vector3 table{0, 0, 0};
  // A guest left of the table gives 4, right 3, below 1 and above 2. Standing on the table's
  // position gives 0, and a vertical offset of 0.005 does not change the sideways result.
  for (Case c : {Case{{-1, 0, 0}, 4}, Case{{1, 0, 0}, 3}, Case{{0, -1, 0}, 1}, Case{{0, 1, 0}, 2},
                 Case{{0, 0, 0}, 0}, Case{{-1, 0.005f, 0}, 4}}) {
    EXPECT_EQ(static_cast<int>(FaceTheTable::DirectionFor(c.guest, table)), c.direction)
        << c.guest.x << "," << c.guest.y;
  }
}

}  // namespace
}  // namespace game::testing
