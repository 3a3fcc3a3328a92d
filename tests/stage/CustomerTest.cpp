/*
 * Checks how guests at a chair and boats at the drive table claim a place, order, take portions,
 * pay, tip and are put back for reuse. GuestTest sets up the few stage parts this needs, and its
 * helpers build figures and read pop-ups and tips back. In the tests that deliver food, the order
 * matters: ticks first, so that the figure claims its place and creates a waiting order, then the
 * filled order or list, then one portion per FoodReceive call, then a tick in which the figure
 * leaves. The tip tests skip that path and call Tip_Check directly. The last tests cover walking
 * speeds and the tutorial's tip.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PriceFixture.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "stage/characters/Customer.h"
#include "stage/characters/Driver.h"
#include "stage/characters/FaceTheTable.h"
#include "stage/characters/TargetMove.h"

namespace game::testing {
namespace {

// A stage manager without a built floor: one chair, a drive table, an exit, the tip and
// money assets, and tip toys whose values the tests set. Figures have no walk component,
// so their walks are left out and their decision steps run frame after frame.
class GuestTest : public PriceTest {
 public:
  // The base set-up runs first because the lines below work on the inherited stage, world and
  // data. The anchors get distinct positions, so a figure or tip sent to the wrong one shows up in
  // a comparison.
  void SetUp() override {
    PriceTest::SetUp();
    using Builder = engine::Ref<engine::GameObject>(engine::World&);
    engine::Assets::RegisterTemplate<Builder>("Object/Tip", BuildTip);
    engine::Assets::RegisterTemplate<Builder>("Object/money", BuildMoney);
    stage->Characters = &h.world->CreateGameObject("Characters")->GetTransform();
    stage->Cust_End_Position = Anchor("Exit", 20, 0);
    chair = std::make_shared<Chair>();
    chair->CPosition = Anchor("Seat", 2, 3);
    chair->OPosition = Anchor("Order", 3, 3);
    chair->TPosition = Anchor("Tip", 2, 4);
    // Matches the tip anchor's height: 4 × −1010 = −4040. The tutorial tip test expects a value
    // 100 above this.
    chair->TipOrder = -4040;
    stage->Set_Empty_Chair(chair);
    stage->DTable->DOPosition = Anchor("DriveOrder", 0, 0);
    stage->DTable->SOPosition = Anchor("ServerOrder", 1, 0);
    stage->DTable->PPosition = Anchor("Pickup", 5, 0);
    stage->DTable->TPosition = Anchor("DriveTip", 5, 1.5f);
    data->SetUserDollarData(Money("0"));
    ToyRow(Toy_Type::Tip_Percent, 10.0f, 5.0f);
    // The row's 2 differs on purpose from the 3 that tests give an owned toy. On a price of 100, a
    // tip that read the row would be 500, where 250 is expected without the toy and 750 with it.
    ToyRow(Toy_Type::Tip_Price, 2.0f, 0.0f);
  }

  engine::Transform* Anchor(const char* name, float x, float y) {
    engine::Transform& t = h.world->CreateGameObject(name)->GetTransform();
    t.SetPosition({x, y, 0});
    return &t;
  }
  // Overwrites the row with this toy's index or appends one if there is none, so a repeated call
  // leaves one row per toy and the latest values count.
  void ToyRow(Toy_Type type, float value, float upgrade) {
    for (Toy& row : addData->listToyBase) {
      if (row.idx == static_cast<int>(type)) {
        row.value = value;
        row.upgrade_value = upgrade;
        return;
      }
    }
    Toy row;
    row.idx = static_cast<int>(type);
    row.value = value;
    row.upgrade_value = upgrade;
    addData->listToyBase.push_back(row);
  }
  // A tip is certain: an owned tip-chance toy at the tutorial's tip step.
  void TipCertain() {
    OwnToy(Toy_Type::Tip_Percent, 10.0f);
    User().tutorialStep = 6;
  }

  // A figure with a body child and a bubble of `slots` slots, each holding a label.
  template <class T>
  T* MakeFigure(int slots) {
    // The figure hangs under Characters, where PopUpTexts also looks for the pop-ups. Its children
    // exist before the figure component is added.
    engine::GameObject* object = h.world->CreateGameObject("Figure", stage->Characters.Get());
    // The body has to stay the first child: the turning test fetches it with GetChild(0).
    h.world->CreateGameObject("body", &object->GetTransform());
    engine::GameObject* bubble = h.world->CreateGameObject("bubble", &object->GetTransform());
    for (int i = 0; i < slots; ++i) {
      engine::GameObject* slot = h.world->CreateGameObject("slot", &bubble->GetTransform());
      // The label sits one level below the slot, so tests reach it with GetComponentInChildren on
      // the slot or the bubble.
      engine::GameObject* holder = h.world->CreateGameObject("holder", &slot->GetTransform());
      holder->AddComponent<engine::SpriteRenderer>();
      holder->AddComponent<engine::Text>();
    }
    T* figure = object->AddComponent<T>();
    // Set by hand, as a scene would do. With 0 slots the bubble still exists but is empty, which
    // is enough for tests that look at no labels.
    figure->orderImg = &bubble->GetTransform();
    return figure;
  }

  // Figures share this parent with the pop-ups and are skipped because they carry no RewardEffect.
  // The texts come in child order, so a test can compare them with the order in which the portions
  // were paid.
  std::vector<std::string> PopUpTexts() const {
    std::vector<std::string> texts;
    for (engine::Transform* child : stage->Characters->Children()) {
      if (auto* effect = child->GetGameObject().GetComponent<RewardEffect>()) {
        texts.push_back(effect->priceText->GetText());
      }
    }
    return texts;
  }
  // Finds a tip by the anchor it lies on, since the list holds tips of chairs and of the drive
  // table alike. Empty entries are skipped, and "none" stands for no tip at that place.
  std::string TipText(engine::Transform* place) const {
    for (const auto& tip : stage->tipList) {
      if (tip && tip->tipPosition.Get() == place) return tip->tipPrice.ToString();
    }
    return "none";
  }
  // One delivered portion: the dish number is what a boat matches against its entries, and the
  // price is what gets paid. The count is left at its default.
  static std::shared_ptr<Order> Portion(int foodNum, std::string_view price) {
    auto served = std::make_shared<Order>();
    served->food = std::make_shared<Food_Data>(Dish("1", foodNum));
    served->totalPrice = std::make_shared<CustomNumeric>(Money(price));
    return served;
  }

  // The same object the stage hands out, not a copy, so a test sees at once when a guest takes or
  // frees it.
  std::shared_ptr<Chair> chair;
};

// The guest is listed on creation, before any tick. The first tick claims the chair, and the order
// follows within the next three. Further frames must not add a second one, and the stage and the
// guest share one order object.
TEST_F(GuestTest, AGuestClaimsTheChairAndOrdersOnce) {
  auto* guest = MakeFigure<Customer>(0);
  EXPECT_EQ(stage->aCustomers.size(), 1u);
  h.world->Tick();
  EXPECT_EQ(guest->pur_chair, chair);
  EXPECT_EQ(chair->customer.Get(), &guest->GetGameObject());
  EXPECT_EQ(stage->Check_Empty_Chair(), nullptr);
  h.world->Tick(3);
  ASSERT_NE(guest->current_order, nullptr);
  EXPECT_EQ(guest->current_order->data, Order::Order_data::Wait);
  EXPECT_EQ(guest->current_order->table.Get(), chair->OPosition.Get());
  EXPECT_EQ(guest->current_order->customer.Get(), &guest->GetGameObject());
  ASSERT_EQ(stage->Orders.size(), 1u);
  EXPECT_EQ(stage->Orders.front(), guest->current_order);
}

TEST_F(GuestTest, ASeatedGuestTurnsToItsTableBeforeItOrders) {
  struct Case {
    const char* what;
    bool anchor;
    float mirror;  // the body's x scale: −1 faces right
  };
  for (const Case c :
       {Case{"table to the right", true, -1.0f}, Case{"nothing to face", false, 1.0f}}) {
    SCOPED_TRACE(c.what);
    // Each case gets its own copy of the still free chair, and the two lists are emptied, so the
    // chair from the set-up cannot be claimed instead and the order count starts at zero.
    auto seat = std::make_shared<Chair>(*chair);
    seat->FPosition = c.anchor ? Anchor("Face", 4, 3) : nullptr;
    stage->Chairs.clear();
    stage->Orders.clear();
    stage->Set_Empty_Chair(seat);
    auto* guest = MakeFigure<Customer>(0);
    auto* face = guest->GetGameObject().AddComponent<FaceTheTable>();
    engine::Transform* body = guest->GetTransform().GetChild(0);
    guest->character = &h.world->CreateGameObject("look", body)->GetTransform();
    guest->GetTransform().SetPosition(seat->CPosition->Position());

    h.world->Tick();  // claims the chair and turns
    EXPECT_EQ(face->targetTable.Get(), seat->FPosition.Get());
    EXPECT_FLOAT_EQ(body->LocalScale().x, c.mirror);
    // Turning comes before ordering: after the claiming frame the guest already faces its table
    // but has ordered nothing.
    EXPECT_TRUE(stage->Orders.empty());
    h.world->Tick(2);
    ASSERT_EQ(stage->Orders.size(), 1u);
    EXPECT_EQ(stage->Orders.front(), guest->current_order);
    // Takes this guest out of play before the next case builds its own stage state.
    guest->GetGameObject().SetActive(false);
  }
}

TEST_F(GuestTest, AGuestWithoutAFreeChairWaits) {
  // Any object in the customer field makes the chair count as taken; it need not be a guest.
  chair->customer = &h.world->CreateGameObject("Someone")->GetTransform().GetGameObject();
  auto* guest = MakeFigure<Customer>(0);
  h.world->Tick(3);
  EXPECT_EQ(guest->pur_chair, nullptr);
  EXPECT_TRUE(stage->Orders.empty());
}

TEST_F(GuestTest, ThreePortionsPayThreeTimesAndTheLastPriceIsTheTipBase) {
  TipCertain();
  OwnToy(Toy_Type::Tip_Price, 3.0f);
  auto* guest = MakeFigure<Customer>(1);
  guest->_count = guest->orderImg->GetGameObject().GetComponentInChildren<engine::Text>();
  h.world->Tick(4);
  ASSERT_NE(guest->current_order, nullptr);

  // A copy of the waiting order, changed to three portions and handed back as the current one. The
  // test keeps the pointer to check that this very object ends in the state End.
  auto first = std::make_shared<Order>(*guest->current_order);
  first->data = Order::Order_data::Order;
  first->count = 3;
  guest->Set_Current_Order(first);
  guest->SetOrderImg(1, 3);
  EXPECT_TRUE(guest->orderImg->GetGameObject().ActiveSelf());

  // Each portion pays its own price and lowers the label by one, from 3 to 2 to 1. Until the last
  // one the bubble stays visible and the chair stays taken.
  guest->FoodReceive(*Portion(1, "100"));
  EXPECT_EQ(guest->_count->GetText(), "2");
  guest->FoodReceive(*Portion(1, "200"));
  EXPECT_EQ(guest->_count->GetText(), "1");
  EXPECT_EQ(chair->customer.Get(), &guest->GetGameObject());
  EXPECT_TRUE(guest->orderImg->GetGameObject().ActiveSelf());

  guest->FoodReceive(*Portion(1, "300"));
  EXPECT_FALSE(guest->orderImg->GetGameObject().ActiveSelf());
  EXPECT_EQ(PopUpTexts(), (std::vector<std::string>{"100", "200", "300"}));
  // 300 × 2.5 × the owned tip-price toy's 3.
  EXPECT_EQ(TipText(chair->TPosition.Get()), "2.25a");
  EXPECT_EQ(first->data, Order::Order_data::End);
  EXPECT_EQ(chair->customer.Get(), nullptr);  // freed before the guest walks out
  EXPECT_TRUE(stage->aCustomers.empty());

  // Without a walk component the way out takes no time, so one tick is enough to switch the guest
  // off and put it on the waiting list.
  h.world->Tick();
  EXPECT_FALSE(guest->GetGameObject().ActiveSelf());
  ASSERT_EQ(stage->wCustomers.size(), 1u);
  EXPECT_EQ(stage->wCustomers.front().Get(), guest);

  // Reused: no order and no chair.
  guest->GetGameObject().SetActive(true);
  EXPECT_EQ(guest->current_order, nullptr);
  EXPECT_EQ(guest->pur_chair, nullptr);
}

struct TipCase {
  const char* name;
  bool chanceToy;
  bool priceToy;
  int step;
  const char* guestTip;
  const char* boatTip;
};

// Joins the guest fixture with gtest's parameters, so that the cases below can use its helpers.
class TipChanceTest : public GuestTest, public ::testing::WithParamInterface<TipCase> {};

// A guest's and a boat's tip on a last price of 100, by one rule: the multiplier only with
// the owned tip-price toy, and then its value (3), never the table row's (2).
TEST_P(TipChanceTest, TipsByToys) {
  const TipCase& c = GetParam();
  if (c.chanceToy) OwnToy(Toy_Type::Tip_Percent, 10.0f);
  if (c.priceToy) OwnToy(Toy_Type::Tip_Price, 3.0f);
  User().tutorialStep = c.step;
  // The place is assigned by hand and no frame runs, so the result depends on the toys and the
  // price alone.
  auto* guest = MakeFigure<Customer>(0);
  guest->pur_chair = chair;
  guest->Tip_Check(Money("100"));
  EXPECT_EQ(TipText(chair->TPosition.Get()), c.guestTip);

  auto* boat = MakeFigure<Driver>(0);
  boat->drivePosition = stage->DTable;
  boat->Tip_Check(Money("100"));
  EXPECT_EQ(TipText(stage->DTable->TPosition.Get()), c.boatTip);
}

// The name of each case becomes part of the test's name, so it has to be unique and made of
// letters, digits and underscores. The amounts are 100 × 2.5 = 250 and 250 × 3 = 750.
INSTANTIATE_TEST_SUITE_P(Cases, TipChanceTest,
                         ::testing::Values(TipCase{"no_toy", false, false, 6, "none", "none"},
                                           TipCase{"chance_toy", true, false, 6, "250", "250"},
                                           TipCase{"both_toys", true, true, 6, "750", "750"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuestTest, TheDriveTipDrawsAtItsAnchorsDepth) {
  TipCertain();
  auto* boat = MakeFigure<Driver>(0);
  boat->drivePosition = stage->DTable;
  boat->Tip_Check(Money("100"));
  ASSERT_EQ(stage->tipList.size(), 1u);
  // 1.5 × −1010 + 100.
  EXPECT_EQ(stage->tipList[0]->GetGameObject().GetComponent<engine::SortingGroup>()->SortingOrder(),
            -1415);
}

TEST_F(GuestTest, ABoatOrdersAtTheCounterAndIsReadyAtThePickup) {
  auto* boat = MakeFigure<Driver>(4);
  EXPECT_EQ(stage->aDrivers.size(), 1u);
  h.world->Tick();
  EXPECT_EQ(boat->drivePosition, stage->DTable);
  h.world->Tick(3);
  ASSERT_NE(boat->waitOrder, nullptr);
  // The order is taken at the server's side of the counter, not at the boat's own anchor.
  EXPECT_EQ(boat->waitOrder->table.Get(), stage->DTable->SOPosition.Get());
  ASSERT_EQ(stage->Orders.size(), 1u);
  EXPECT_FALSE(boat->IsReadyAtWindow());

  auto a = Portion(1, "1");
  a->count = 2;
  auto b = Portion(2, "1");
  b->count = 1;
  // Two entries fill the first two of four slots and the third stays hidden. The portion counts, 2
  // and 1, do not change how many slots are used.
  boat->Set_Current_Orders({a, b});
  EXPECT_TRUE(boat->orderImg->GetChild(0)->GetGameObject().ActiveSelf());
  EXPECT_TRUE(boat->orderImg->GetChild(1)->GetGameObject().ActiveSelf());
  EXPECT_FALSE(boat->orderImg->GetChild(2)->GetGameObject().ActiveSelf());
  h.world->Tick(4);
  EXPECT_TRUE(boat->IsReadyAtWindow());
}

TEST_F(GuestTest, ABoatWithTwoOfOneDishAndOneOfAnotherTipsOnEntriesTimesTheLastPrice) {
  TipCertain();
  auto* boat = MakeFigure<Driver>(4);
  h.world->Tick(4);
  ASSERT_NE(boat->waitOrder, nullptr);
  auto a = Portion(1, "1");
  a->count = 2;
  auto b = Portion(2, "1");
  b->count = 1;
  boat->Set_Current_Orders({a, b});
  auto label = [&](int slot) {
    return boat->orderImg->GetChild(slot)
        ->GetGameObject()
        .GetComponentInChildren<engine::Text>(true)
        ->GetText();
  };
  EXPECT_EQ(label(0), "2");

  boat->FoodReceive(*Portion(1, "100"));
  EXPECT_EQ(label(0), "1");
  // This dish is complete and its slot disappears, but the boat keeps waiting because the first
  // dish still lacks one portion.
  boat->FoodReceive(*Portion(2, "50"));
  EXPECT_FALSE(boat->orderImg->GetChild(1)->GetGameObject().ActiveSelf());
  {
    engine::LogCapture log;
    boat->FoodReceive(*Portion(7, "10"));  // no such dish: counts unchanged
    EXPECT_TRUE(log.Contains("orderIsNull"));
  }
  EXPECT_EQ(a->count, 1);
  ASSERT_TRUE(boat->current_orders.has_value());

  // The last missing portion closes the list, the waiting order and both entries together. The tip
  // counts the two entries, not the three portions, which would give 750, and uses this price of
  // 100, not the 50 paid before.
  boat->FoodReceive(*Portion(1, "100"));
  EXPECT_FALSE(boat->current_orders.has_value());
  EXPECT_EQ(boat->waitOrder->data, Order::Order_data::End);
  EXPECT_EQ(a->data, Order::Order_data::End);
  EXPECT_EQ(b->data, Order::Order_data::End);
  // 2 entries × 100 × 2.5; the tip-price toy is not owned, so its row does not count.
  EXPECT_EQ(TipText(stage->DTable->TPosition.Get()), "500");
  EXPECT_EQ(PopUpTexts(), (std::vector<std::string>{"100", "50", "100"}));
  EXPECT_TRUE(stage->aDrivers.empty());

  h.world->Tick();
  EXPECT_FALSE(boat->GetGameObject().ActiveSelf());
  ASSERT_EQ(stage->wDrivers.size(), 1u);
  // Switching the boat on again clears its order, place and ready flag, so a reused boat starts
  // afresh.
  boat->GetGameObject().SetActive(true);
  EXPECT_EQ(boat->waitOrder, nullptr);
  EXPECT_EQ(boat->drivePosition, nullptr);
  EXPECT_FALSE(boat->isReady);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(GuestTest, SpeedsReachEveryActiveFigureOfItsType) {
  OwnToy(Toy_Type::Customer_Speed, 1.5f);
  UpgradeSpeed(5, 0.2f);
  auto walker = [&](Character_Type type) {
    engine::GameObject* object = h.world->CreateGameObject("Figure", stage->Characters.Get());
    auto* move = object->AddComponent<TargetMove>();
    object->AddComponent<Character>()->type = type;
    return move;
  };
  TargetMove* chef = walker(Character_Type::Chef);
  TargetMove* server = walker(Character_Type::Server);
  TargetMove* resting = walker(Character_Type::Chef);
  resting->GetGameObject().SetActive(false);
  // The walk is added after the guest component here, and the speed update must still find it.
  TargetMove* guest = MakeFigure<Customer>(0)->GetGameObject().AddComponent<TargetMove>();

  EXPECT_EQ(stage->SelectCharacters(Character_Type::Chef).size(), 1u);
  // With the server at 2.0 as the base, the chef's 2.4 is a fifth more and the guest's 3.0 is 1.5
  // times as much.
  stage->UpdateCharacterSpeed();
  EXPECT_FLOAT_EQ(chef->moveSpeed, 2.4f);
  EXPECT_FLOAT_EQ(server->moveSpeed, 2.0f);
  EXPECT_FLOAT_EQ(guest->moveSpeed, 3.0f);
  EXPECT_FLOAT_EQ(resting->moveSpeed, 0.0f);  // inactive figures wait for the next update
}

// Needs no owned toy and no guest. The amount 1000 prints as "1a", and the depth is the chair's
// −4040 plus 100.
TEST_F(GuestTest, TheTutorialTipIsAThousandOnTheFirstChair) {
  stage->SetTipTutorial();
  EXPECT_EQ(TipText(chair->TPosition.Get()), "1a");
  ASSERT_EQ(stage->tipList.size(), 1u);
  EXPECT_EQ(stage->tipList[0]->GetGameObject().GetComponent<engine::SortingGroup>()->SortingOrder(),
            -3940);
}

}  // namespace
}  // namespace game::testing
