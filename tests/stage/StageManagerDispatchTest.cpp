/*
 * Checks how StageManager hands out work and how it draws guests' orders. StageDispatch boots a
 * player through the data harness and fills the manager's benches, dish orders, plates, chairs and
 * rest spots by hand; the tests then ask the manager on behalf of a role and look at both the
 * answer and what is left in its lists. StageOrderDraws builds on that with a menu, a promotion
 * and a seeded random source, and compares the shares seen over many draws with the expected ones.
 * Cases in a loop share one manager, so they clear or rebuild what the previous case left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/DataManagerHarness.h"
#include "data/Efficient.h"
#include "engine/Log.h"
#include "engine/TimeSpan.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "stage/characters/Character.h"
#include "stage/characters/TargetMove.h"

using game::Character;
using game::Character_State;
using game::Character_Type;
using game::Food_Data;
using game::KitchenFood;
using game::Order;
using game::StageManager;
using game::WorkBench;
using State = game::Order::Order_data;

namespace {

// A boat that says whether it stands at the window.
class TestBoat : public Character, public StageManager::BoatAtWindow {
 public:
  bool IsReadyAtWindow() const override { return ready; }
  bool ready = false;
};

// A bare stage manager on a booted player: no floor is built, so the registries are filled
// by hand.
class StageDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    data = h.Start();
    stage = StageManager::getInstance();
    // Gives the manager a new, empty menu, which the menu test relies on when it counts one entry
    // after adding dish 5.
    stage->foodList = game::MakeSaveList<Food_Data>();
  }

  std::shared_ptr<Food_Data> Dish(int foodNum, int level = 1) {
    auto dish = std::make_shared<Food_Data>();
    dish->foodNum = foodNum;
    dish->foodLevel = level;
    return dish;
  }

  // Registers a bench for one dish. The dish number sits in the bench's own order, and a bench
  // counts as busy through its Worker, so `worked` simply puts a cook there. Benches keep the
  // order of these calls, which is why tests can reach the first one as Benches[0].
  std::shared_ptr<WorkBench> Bench(int foodNum, bool worked = false) {
    auto bench = std::make_shared<WorkBench>();
    bench->Bench = &h.world->CreateGameObject("Bench")->GetTransform();
    bench->order = std::make_shared<Order>();
    bench->order->food = Dish(foodNum);
    if (worked) bench->Worker = h.world->CreateGameObject("Cook");
    stage->Set_WorkBench(bench);
    return bench;
  }

  // Builds an order without listing it; the caller passes it to Set_Food_Order when it should be
  // seen. `hall` true marks a dish that a server sees to from the bench on, false one that a chef
  // cooks first. The guest may be left null where no test step depends on it.
  std::shared_ptr<Order> DishOrder(int foodNum, bool hall, State state,
                                   engine::GameObject* guest = nullptr) {
    auto order = std::make_shared<Order>();
    order->food = Dish(foodNum);
    order->directOrder = hall;
    order->data = state;
    order->customer = guest;
    return order;
  }

  game::testing::DataManagerHarness h;
  game::DataManager* data = nullptr;
  StageManager* stage = nullptr;
};

TEST_F(StageDispatch, WhoGetsWhichDishOrder) {
  // The role numbers Check_Food_OrderList takes. The later tests pass a plain 2 when a chef asks.
  constexpr int kChef = 2, kServer = 3, kGuest = 4;
  enum class Guest { Seated, BoatWaiting, BoatReady };
  struct Case {
    const char* what;
    int role;
    bool hall;
    State state;
    bool benchFree;
    Guest guest;
    bool taken;
  };
  // The rules behind the rows: a server takes a hall dish still at Order if a bench for it is
  // free, and a kitchen dish only once it is at Expedition, when benches no longer matter. A chef
  // takes only kitchen dishes at Order, again with a free bench. A dish for a boat waits until the
  // boat is ready at the window.
  const std::vector<Case> cases = {
      {"server, hall dish, free bench", kServer, true, State::Order, true, Guest::Seated, true},
      {"server, hall dish, busy bench", kServer, true, State::Order, false, Guest::Seated, false},
      {"server, uncooked kitchen dish", kServer, false, State::Order, true, Guest::Seated, false},
      {"server, kitchen dish on a plate", kServer, false, State::Expedition, false, Guest::Seated,
       true},
      {"server, plated dish, boat not at the window", kServer, false, State::Expedition, true,
       Guest::BoatWaiting, false},
      {"server, plated dish, boat at the window", kServer, false, State::Expedition, true,
       Guest::BoatReady, true},
      {"chef, kitchen dish, free bench", kChef, false, State::Order, true, Guest::Seated, true},
      {"chef, kitchen dish, busy bench", kChef, false, State::Order, false, Guest::Seated, false},
      {"chef, cooked dish", kChef, false, State::Expedition, true, Guest::Seated, false},
      {"chef, hall dish", kChef, true, State::Order, true, Guest::Seated, false},
      {"a guest asks", kGuest, true, State::Order, true, Guest::Seated, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Benches and orders outlive a case, and a leftover free bench for dish 7 would turn a busy
    // case into a free one.
    stage->Benches.clear();
    stage->listMainOrders.clear();
    std::shared_ptr<WorkBench> bench = Bench(7, !c.benchFree);
    engine::GameObject* guest = h.world->CreateGameObject("Guest");
    // Only boat cases get the component, so a seated guest is one without any boat to ask.
    if (c.guest != Guest::Seated) {
      auto* boat = guest->AddComponent<TestBoat>();
      boat->type = Character_Type::Driver;
      boat->ready = c.guest == Guest::BoatReady;
    }
    std::shared_ptr<Order> listed = DishOrder(7, c.hall, c.state, guest);
    stage->Set_Food_Order(listed);

    std::shared_ptr<Order> got = stage->Check_Food_OrderList(c.role);
    EXPECT_EQ(got != nullptr, c.taken);
    // A taken order leaves the list, a refused one stays for a later ask.
    EXPECT_EQ(stage->listMainOrders.empty(), c.taken);
    if (!got) continue;
    // Only a dish still to be cooked is given a bench; a plated one is past that step.
    if (c.state == State::Order) {
      EXPECT_EQ(got->workBench.Get(), bench->Bench.Get());
    }
    // The hall dish leaves as a portion copy of its own; the others leave themselves.
    EXPECT_EQ(got == listed, !(c.role == kServer && c.hall));
    EXPECT_EQ(got->food->foodNum, 7);
    // A bench is claimed by the cook that walks there, not here.
    EXPECT_FALSE(bench->Worker && c.benchFree);
  }
}

TEST_F(StageDispatch, AnOrderWhoseBenchesAreBusyDoesNotHoldUpTheOnesBehindIt) {
  // Dish 1 has just this bench and a cook is on it, so the older order cannot be served while the
  // one behind it can.
  Bench(1, /*worked=*/true);
  Bench(2);
  auto blocked = DishOrder(1, false, State::Order);
  auto next = DishOrder(2, false, State::Order);
  stage->Set_Food_Order(blocked);
  stage->Set_Food_Order(next);
  EXPECT_FALSE(stage->Is_First_Order());

  EXPECT_EQ(stage->Check_Food_OrderList(2), next);
  ASSERT_EQ(stage->listMainOrders.size(), 1u);
  EXPECT_EQ(stage->listMainOrders.front(), blocked);
  // The refused order is still listed, and asking again neither hands it out nor drops it.
  EXPECT_EQ(stage->Check_Food_OrderList(2), nullptr);
  EXPECT_TRUE(stage->Check_Order_Remain());

  // Its bench comes free once the cook there is done.
  stage->Set_Working_Bench(stage->Benches[0]->Bench.Get(), nullptr);
  // Setting a null worker freed the bench, so the same ask that failed before now succeeds and
  // empties the list.
  EXPECT_EQ(stage->Check_Food_OrderList(2), blocked);
  EXPECT_FALSE(stage->Check_Order_Remain());
}

// Dish numbers of any size: a chef takes the first order whose dish has a free bench.
TEST_F(StageDispatch, AChefTakesTheFirstOrderWithAFreeBenchWhateverTheDishNumber) {
  // The benches are registered in another order than the dishes are listed below. Dish 1 has the
  // third bench but stands before 65 in the list, so it must go first: the list decides, not the
  // benches.
  Bench(100, /*worked=*/true);
  Bench(65);
  Bench(1);
  Bench(1000);
  auto busy = DishOrder(100, false, State::Order);
  auto low = DishOrder(1, false, State::Order);
  auto high = DishOrder(65, false, State::Order);
  auto higher = DishOrder(1000, false, State::Order);
  auto none = DishOrder(2, false, State::Order);
  // Orders 100 (bench busy) and 2 (no bench at all) stand in front of the ones that can be cooked,
  // so each ask has to step over them.
  for (const auto& o : {busy, none, low, high, higher}) stage->Set_Food_Order(o);
  EXPECT_EQ(stage->Check_Food_OrderList(2), low);
  EXPECT_EQ(stage->Check_Food_OrderList(2), high);
  EXPECT_EQ(stage->Check_Food_OrderList(2), higher);
  EXPECT_EQ(stage->Check_Food_OrderList(2), nullptr);
  // What cannot be cooked keeps its place, in the order it was listed.
  EXPECT_EQ(stage->listMainOrders, (std::vector<std::shared_ptr<Order>>{busy, none}));
}

// An idle chef asks every frame; after an ask that found nothing, any change of the list or
// of the free benches is seen at the next ask.
TEST_F(StageDispatch, AChefWhoFoundNothingSeesTheNextChange) {
  Bench(1, /*worked=*/true);
  Bench(2);
  auto waiting = DishOrder(1, false, State::Order);
  stage->Set_Food_Order(waiting);
  EXPECT_EQ(stage->Check_Food_OrderList(2), nullptr);
  // The second ask comes with nothing changed in between, so the changes that follow are made
  // after a repeated miss.
  EXPECT_EQ(stage->Check_Food_OrderList(2), nullptr);

  auto added = DishOrder(2, false, State::Order);
  stage->Set_Food_Order(added);
  EXPECT_EQ(stage->Check_Food_OrderList(2), added);
  EXPECT_EQ(stage->Check_Food_OrderList(2), nullptr);

  // The same number of orders, but another one.
  stage->listMainOrders.clear();
  // The list held one order at the last ask and holds one again now, so comparing its length would
  // not show the change.
  auto swapped = DishOrder(2, false, State::Order);
  stage->Set_Food_Order(swapped);
  EXPECT_EQ(stage->Check_Food_OrderList(2), swapped);

  stage->Set_Food_Order(waiting);
  EXPECT_EQ(stage->Check_Food_OrderList(2), nullptr);
  // Here the list stays as it was at the failed ask and only a bench changes.
  stage->Set_Working_Bench(stage->Benches[0]->Bench.Get(), nullptr);
  EXPECT_EQ(stage->Check_Food_OrderList(2), waiting);

  // An entry replaced where it stands is a change of the list as well.
  stage->Set_Food_Order(DishOrder(3, false, State::Order));
  EXPECT_EQ(stage->Check_Food_OrderList(2), nullptr);
  auto replaced = DishOrder(2, false, State::Order);
  // Neither the length nor the position differs, only the order stored there: dish 3 has no bench,
  // dish 2 has one.
  stage->listMainOrders[0] = replaced;
  EXPECT_EQ(stage->Check_Food_OrderList(2), replaced);
}

TEST_F(StageDispatch, FreeBenchesLessOrdersMayGoBelowZero) {
  Bench(3);
  Bench(3);
  Bench(3, /*worked=*/true);
  Bench(4);
  // Three benches cook dish 3, but one is occupied, which leaves 2.
  EXPECT_EQ(stage->WorkBench_Order_Check(3), 2);
  for (int i = 0; i < 3; ++i) stage->Set_Food_Order(DishOrder(3, false, State::Order));
  stage->Set_Food_Order(DishOrder(3, false, State::Expedition));
  // Orders on a plate count as well as those to be cooked: 2 free benches less 3 + 1 orders gives
  // -2. Callers must be ready for a negative result.
  EXPECT_EQ(stage->WorkBench_Order_Check(3), -2);
  // Benches and orders are matched by dish, so the four orders for dish 3 leave the one bench for
  // dish 4 untouched.
  EXPECT_EQ(stage->WorkBench_Order_Check(4), 1);
}

TEST_F(StageDispatch, TheLeastBusyPlateTakesTheDishTheFirstOnATie) {
  {
    // Without any plate the answer is null and an error is logged. The block ends the capture
    // before plates are added.
    engine::LogCapture log;
    EXPECT_EQ(stage->KitchenPlate_Check(), nullptr);
    EXPECT_TRUE(log.Contains("No kitchen plate", engine::LogLevel::Error));
  }
  std::vector<std::shared_ptr<KitchenFood>> plates;
  // Loads of 2, 1, 1 and 3 dishes tie at plates 1 and 2, so the earlier one wins. One more dish
  // there makes it 2, and plate 2 is next; emptying plate 0 then puts it ahead with 0.
  for (int dishes : {2, 1, 1, 3}) {
    auto plate = std::make_shared<KitchenFood>();
    for (int i = 0; i < dishes; ++i) plate->orderFood.push_back(std::make_shared<Order>());
    stage->Set_FoodPlate(plate);
    plates.push_back(plate);
  }
  EXPECT_EQ(stage->KitchenPlate_Check(), plates[1]);
  plates[1]->orderFood.push_back(std::make_shared<Order>());
  EXPECT_EQ(stage->KitchenPlate_Check(), plates[2]);
  plates[0]->orderFood.clear();
  EXPECT_EQ(stage->KitchenPlate_Check(), plates[0]);
}

TEST_F(StageDispatch, WaitingOrdersChairsAndTheMenu) {
  // Oldest waiting order first; a boat's order goes to the counter's order spot.
  stage->DTable->SOPosition = &h.world->CreateGameObject("Order")->GetTransform();
  auto seated = std::make_shared<Order>();
  seated->table = &h.world->CreateGameObject("Table")->GetTransform();
  // This order has no table, and that is how it is told from a seated guest's: Set_Order then
  // fills in the counter's spot.
  auto boat = std::make_shared<Order>();
  stage->Set_Order(seated);
  stage->Set_Order(boat);
  EXPECT_EQ(boat->table.Get(), stage->DTable->SOPosition.Get());
  EXPECT_EQ(stage->Check_Order_List(), seated);
  EXPECT_EQ(stage->Check_Order_List(), boat);
  // Each check also takes the order off the waiting list, so a third one finds nothing.
  EXPECT_EQ(stage->Check_Order_List(), nullptr);

  auto a = std::make_shared<game::Chair>();
  auto b = std::make_shared<game::Chair>();
  stage->Set_Empty_Chair(a);
  stage->Set_Empty_Chair(b);
  // A chair is free while it has no customer. Check_Empty_Chair only finds one and does not
  // reserve it, so the test seats the guests itself.
  a->customer = h.world->CreateGameObject("Guest");
  EXPECT_EQ(stage->Check_Empty_Chair(), b);
  b->customer = h.world->CreateGameObject("Guest");
  EXPECT_EQ(stage->Check_Empty_Chair(), nullptr);
  stage->Clear_Chair(a);
  EXPECT_EQ(stage->Check_Empty_Chair(), a);

  EXPECT_TRUE(stage->Set_Cur_Food_List(Dish(5)));
  // Dish 5 is already on the menu. A repeat is told by its number, not its level, and is refused
  // without raising the stored level from 1 to 3.
  EXPECT_FALSE(stage->Set_Cur_Food_List(Dish(5, 3)));
  ASSERT_EQ(stage->foodList->size(), 1u);
  EXPECT_EQ(stage->foodList->front()->foodLevel, 1);
}

TEST_F(StageDispatch, AnIdleStaffMemberRestsWhereNoOtherOfItsRoleIsBound) {
  stage->Characters = &h.world->CreateGameObject("Characters")->GetTransform();
  engine::GameObject* slots =
      h.world->CreateGameObject("Serv_Start_Position", stage->Characters.Get());
  stage->Serv_Start_Position = &slots->GetTransform();
  std::vector<engine::GameObject*> slot;
  for (int i = 0; i < 3; ++i) {
    slot.push_back(h.world->CreateGameObject("Slot", &slots->GetTransform()));
  }
  // Puts a figure below Characters, bound to a slot through its TargetMove. Type, state and target
  // together decide whether it holds that slot.
  auto figure = [&](Character_Type type, Character_State state, engine::GameObject* target) {
    engine::GameObject* go = h.world->CreateGameObject("Figure", stage->Characters.Get());
    auto* c = go->AddComponent<Character>();
    c->type = type;
    c->state = state;
    go->AddComponent<game::TargetMove>()->target = target;
    return c;
  };
  Character* asking = figure(Character_Type::Server, Character_State::back, slot[1]);
  // The asker is itself bound to slot 1 and must not count as its holder, or it would be sent away
  // from its own place.
  EXPECT_EQ(stage->GetEmptyRestTargetPos(asking), slot[1]);

  // A chef, and a server at work, are bound nowhere that counts.
  figure(Character_Type::Chef, Character_State::idle, slot[1]);
  figure(Character_Type::Server, Character_State::trans, slot[1]);
  EXPECT_EQ(stage->GetEmptyRestTargetPos(asking), slot[1]);

  figure(Character_Type::Server, Character_State::idle, slot[1]);
  figure(Character_Type::Server, Character_State::idleMove, slot[0]);
  // Slot 1 is held by a server at rest and slot 0 by one still walking to its rest, so only slot 2
  // is left.
  EXPECT_EQ(stage->GetEmptyRestTargetPos(asking), slot[2]);
  figure(Character_Type::Server, Character_State::idle, slot[2]);
  // Now other servers hold all three slots, and the asker is given the one it is already bound to
  // instead of null.
  EXPECT_EQ(stage->GetEmptyRestTargetPos(asking), slot[1]);

  Character* guest = figure(Character_Type::Customer, Character_State::idle, slot[0]);
  // A customer gets its present target back even though a server is bound to the same slot.
  EXPECT_EQ(stage->GetEmptyRestTargetPos(guest), slot[0]);
}

// Who holds a rest spot: live figures anywhere below Characters, and nobody else.
TEST_F(StageDispatch, OnlyLiveFiguresBelowCharactersHoldARestSpot) {
  struct Case {
    const char* what;
    bool below, nested, enabled, active;
    bool holds;
  };
  const Case cases[] = {
      {"a resting server below Characters", true, false, true, true, true},
      {"one below another object there", true, true, true, true, true},
      {"one outside Characters", false, false, true, true, false},
      {"one switched off", true, false, false, true, false},
      {"one on a hidden object", true, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject* all = h.world->CreateGameObject("Characters");
    // A new root for each case, with its own two slots, so slots from an earlier case cannot be
    // the answer.
    stage->Characters = &all->GetTransform();
    engine::GameObject* slots =
        h.world->CreateGameObject("Serv_Start_Position", &all->GetTransform());
    stage->Serv_Start_Position = &slots->GetTransform();
    engine::GameObject* first = h.world->CreateGameObject("Slot", &slots->GetTransform());
    engine::GameObject* second = h.world->CreateGameObject("Slot", &slots->GetTransform());
    auto figure = [&](engine::Transform* parent, Character_State state) {
      engine::GameObject* go = h.world->CreateGameObject("Figure", parent);
      auto* f = go->AddComponent<Character>();
      f->type = Character_Type::Server;
      f->state = state;
      // Both figures aim at the first slot. If the other one counts as its holder the asker is
      // sent to the second, otherwise it keeps the first; the final check reads the rule from that
      // alone.
      go->AddComponent<game::TargetMove>()->target = first;
      return f;
    };
    Character* asking = figure(&all->GetTransform(), Character_State::back);
    engine::Transform* parent = nullptr;
    if (c.below) parent = &all->GetTransform();
    if (c.nested) parent = &h.world->CreateGameObject("Group", parent)->GetTransform();
    Character* other = figure(parent, Character_State::idle);
    // Two separate switches: the first turns off the component, the second hides the whole object.
    other->SetEnabled(c.enabled);
    other->GetGameObject().SetActive(c.active);
    EXPECT_EQ(stage->GetEmptyRestTargetPos(asking), c.holds ? second : first);
    h.world->DestroyImmediate(all);
    // A figure outside Characters is not destroyed with that tree. For one below it, this second
    // call would use an object that is already gone.
    if (!c.below) h.world->DestroyImmediate(&other->GetGameObject());
  }
}

// Guests' orders over many seeded draws.
class StageOrderDraws : public StageDispatch {
 protected:
  void SetUp() override {
    StageDispatch::SetUp();
    data->xmlLoader->LoadLocateStageData(1);
    orders = game::OrderManager::getInstance();
    stage->orderMgr = orders;
    // The manager now works on the order manager's own list, so what Menu puts there is what the
    // goal progress is measured on.
    stage->foodList = orders->currentFoodDataList;
    stage->foodList->clear();
    // A fixed seed makes the draws repeat from run to run, so the tolerances below cannot fail by
    // chance on one run and pass on the next.
    h.world->GetRandom().Seed(20261227);
  }

  // The menu, with the summed levels at `percent` of the goal.
  void Menu(std::vector<int> dishes, int percent) {
    stage->foodList->clear();
    for (int d : dishes) stage->foodList->push_back(Dish(d, 0));
    // The first dish given carries the whole sum and the rest stay at level 0. Whole-number
    // division rounds down: a goal of 250 at 45 percent gives 11250 / 100 = 112. `dishes` must not
    // be empty, since front() needs an entry.
    stage->foodList->front()->foodLevel = orders->GetGoalFoodLevel() * percent / 100;
  }

  // Adds a promotion for one dish. `count` carries the dish number, and remainTime is the moment
  // it ends, so five minutes before now means it is already over.
  void Promote(int foodNum, bool running) {
    auto promo = std::make_shared<game::Efficient>();
    promo->idx = 5;
    promo->count = foodNum;
    promo->remainTime =
        h.world->GetClock().UtcNow() + engine::TimeSpan::FromMinutes(running ? 5 : -5);
    data->AddUserEfficientData(promo);
  }

  struct Tally {
    std::map<int, int> byDish;
    std::map<int, int> maxQty;
    // Starts above any quantity these draws give, so the first draw replaces it.
    int minQty = 100;
  };
  Tally Draw(int n) {
    Tally t;
    for (int i = 0; i < n; ++i) {
      // The dish is used without a null check, so Draw needs a menu with at least one dish.
      auto [dish, qty] = stage->GetRndFood();
      ++t.byDish[dish->foodNum];
      t.maxQty[dish->foodNum] = std::max(t.maxQty[dish->foodNum], qty);
      t.minQty = std::min(t.minQty, qty);
    }
    return t;
  }

  game::OrderManager* orders = nullptr;
};

TEST_F(StageOrderDraws, GuestsDishesFollowTheMenuThePromotionAndTheFreeBenches) {
  constexpr int kDraws = 4000;
  struct Case {
    const char* what;
    std::vector<int> menu;  // given out of order: the draw sorts by dish number
    int promoted;           // 0: none
    bool promoRunning;
    int freeBenchOfLast;
    std::map<int, double> share;
  };
  // With two dishes an even split becomes 0.2 to 0.8 when the second is promoted, while promoting
  // the first leaves only that one. With three, the newest needs a free bench to be drawn at all.
  const std::vector<Case> cases = {
      {"two dishes", {2, 1}, 0, false, 0, {{1, 0.5}, {2, 0.5}}},
      {"two dishes, the second promoted", {2, 1}, 2, true, 0, {{1, 0.2}, {2, 0.8}}},
      {"two dishes, the first promoted", {1, 2}, 1, true, 0, {{1, 1.0}}},
      {"a promotion that has ended", {1, 2}, 2, false, 0, {{1, 0.5}, {2, 0.5}}},
      {"a promoted dish not on the menu", {1, 2}, 9, true, 0, {{1, 0.5}, {2, 0.5}}},
      {"three dishes, no bench for the newest", {3, 1, 2}, 0, false, 0, {{1, 1.0}}},
      {"three dishes, a bench free for the newest", {3, 1, 2}, 0, false, 1, {{1, 0.5}, {3, 0.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Promotions and benches from the previous case would shift the shares of this one.
    data->all_data.user->listEfficient->clear();
    stage->Benches.clear();
    Menu(c.menu, 50);
    if (c.promoted != 0) Promote(c.promoted, c.promoRunning);
    for (int i = 0; i < c.freeBenchOfLast; ++i) Bench(3);
    Tally t = Draw(kDraws);
    int seen = 0;
    for (auto& [dish, share] : c.share) {
      // For a share of 0.5 over 4000 draws the standard deviation is about 0.008, so 0.03 leaves
      // nearly four of them.
      EXPECT_NEAR(t.byDish[dish] / static_cast<double>(kDraws), share, 0.03) << dish;
      seen += t.byDish[dish];
    }
    // The listed dishes must account for all draws, so a dish missing from `share`, such as dish 2
    // in the three-dish cases, was not drawn once.
    EXPECT_EQ(seen, kDraws);
    // The highest-numbered dish always comes once; the others up to the bound (4 at 50 %).
    const int last = *std::max_element(c.menu.begin(), c.menu.end());
    // Where the newest dish is not drawn it has no largest quantity to compare.
    if (t.byDish[last] > 0) {
      EXPECT_EQ(t.maxQty[last], 1);
    }
    EXPECT_EQ(t.minQty, 1);
    for (auto& [dish, qty] : t.maxQty) {
      if (dish != last && t.byDish[dish] > 100) {
        // The bound of 4 is exclusive, so 3 is the most. More than 100 draws make it practically
        // certain that 3 has come up.
        EXPECT_EQ(qty, 3) << dish;
      }
    }
  }
}

TEST_F(StageOrderDraws, OrderSizesGrowWithTheGoalProgress) {
  // The bound is exclusive: 2 allows only 1 portion, 3 allows 1 or 2, and 4 allows 1 to 3. Dish 1
  // is the one measured, because the newest, dish 2, comes once whatever the progress.
  for (auto [percent, bound] : std::vector<std::pair<int, int>>{{10, 2}, {30, 3}, {45, 4}}) {
    SCOPED_TRACE(percent);
    Menu({1, 2}, percent);
    Tally t = Draw(600);
    EXPECT_EQ(t.maxQty[1], bound - 1);
  }
}

TEST_F(StageOrderDraws, ABoatsOrderNeverRepeatsADishNorPassesTenPortions) {
  for (const std::vector<int>& menu : std::vector<std::vector<int>>{{1}, {1, 2}, {1, 2, 3, 4, 5}}) {
    SCOPED_TRACE(menu.size());
    Menu(menu, 100);
    size_t most = 0;
    for (int i = 0; i < 500; ++i) {
      auto [dishes, qty] = stage->GetRndFoodList();
      ASSERT_EQ(dishes.size(), qty.size());
      ASSERT_GE(dishes.size(), 1u);
      ASSERT_LE(dishes.size(), menu.size());
      most = std::max(most, dishes.size());
      std::vector<int> nums;
      for (auto& d : dishes) nums.push_back(d->foodNum);
      std::sort(nums.begin(), nums.end());
      // After sorting, equal numbers would stand next to each other, so finding no such pair means
      // no dish is repeated.
      EXPECT_EQ(std::adjacent_find(nums.begin(), nums.end()), nums.end());
      EXPECT_LE(std::accumulate(qty.begin(), qty.end(), 0), 10);
      for (size_t k = 0; k < dishes.size(); ++k) {
        EXPECT_GE(qty[k], 1);
        // Dish 5 is the newest on the longest menu, and the newest keeps its single portion in a
        // boat's order too.
        if (menu.size() >= 3 && dishes[k]->foodNum == 5) {
          EXPECT_EQ(qty[k], 1);
        }
      }
    }
    // Four is the most dishes for one boat, so the menus of 1, 2 and 5 must reach 1, 2 and 4.
    // Equality also shows that the largest order does occur.
    EXPECT_EQ(most, std::min<size_t>(menu.size(), 4));
  }
}

TEST_F(StageOrderDraws, TheWeightedIndexFavoursTheNewestAndTheFirstDishes) {
  struct Case {
    int n;
    // Keys are positions in the menu from 0, not dish numbers. The shares follow from a range of
    // 10000. For n = 4, T = 1000 gives the newest 0.1; the next 5000 are split between positions 2
    // and 3, 0.25 each; the last 4000 between 0 and 1, 0.2 each. The newest thus totals 0.35. For
    // n = 7 the low band covers positions 0 to 3, so each has 0.45 / 4.
    std::map<int, double> share;
  };
  // T = 1500, 1000, 500: the newest gets T; above T + 5000 the low band; between, the high.
  const std::vector<Case> cases = {
      {3, {{2, 0.15}, {0, 0.35}, {1, 0.5}}},
      {4, {{3, 0.1 + 0.25}, {2, 0.25}, {0, 0.2}, {1, 0.2}}},
      {7, {{6, 0.05 + 0.5 / 3}, {5, 0.5 / 3}, {4, 0.5 / 3}, {0, 0.45 / 4}, {3, 0.45 / 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    std::vector<int> menu(c.n);
    std::iota(menu.begin(), menu.end(), 1);
    Menu(menu, 0);
    std::map<int, int> seen;
    constexpr int kDraws = 6000;
    for (int i = 0; i < kDraws; ++i) ++seen[stage->GetRndFoodNum()];
    for (auto& [idx, share] : c.share) {
      EXPECT_NEAR(seen[idx] / static_cast<double>(kDraws), share, 0.025) << idx;
    }
  }
}

TEST_F(StageOrderDraws, AnEmptyMenuIsLoggedAndOrdersNothing) {
  engine::LogCapture log;
  stage->foodList->clear();
  // With nothing to choose from, the single draw gives a null dish and the boat's draw an empty
  // list, so callers have to check before using either.
  EXPECT_EQ(stage->GetRndFood().first, nullptr);
  EXPECT_TRUE(stage->GetRndFoodList().first.empty());
  EXPECT_TRUE(log.Contains("menu is empty", engine::LogLevel::Error));
}

}  // namespace
