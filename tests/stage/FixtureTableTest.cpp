/*
 * Checks how Direct_Table turns the children of a table into chairs and sorting orders. The tests
 * build a table with the fixture's helpers, call TableSet, and read the chairs from the
 * StageManager singleton and the orders from the sprite renderers or the table. Children have to
 * be in place before TableSet, and the calls to NewChairSet and ChangeTable come after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "stage/Direct_Table.h"
#include "stage/StageManager.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using game::Direct_Table;
using game::StageManager;

namespace {

// A dining table built by hand: children are added in the order the test names them.
class FixtureTableTest : public ::testing::Test {
 protected:
  engine::World world;

  Direct_Table* MakeTable(Vector3 at) {
    GameObject* go = world.CreateGameObject("Table");
    go->GetTransform().SetPosition(at);
    return go->AddComponent<Direct_Table>();
  }
  // The position is set after parenting and counts from the table: a child at {-1, 0, 0} of a
  // table at x = 10 stands at x = 9.
  Transform* Add(Direct_Table* table, const char* name, Vector3 local, bool active = true) {
    GameObject* go = world.CreateGameObject(name, &table->GetTransform());
    go->GetTransform().SetLocalPosition(local);
    go->SetActive(active);
    return &go->GetTransform();
  }
  // A seat needs a renderer because the depth test reads its sorting order from there.
  Transform* Seat(Direct_Table* table, Vector3 local, bool active = true) {
    Transform* seat = Add(table, Direct_Table::kChair, local, active);
    seat->GetGameObject().AddComponent<engine::SpriteRenderer>();
    return seat;
  }
  // A look is a RectTransform because its bottom edge depends on its height: table y + localY -
  // height / 2, as the sums in the depth test show.
  GameObject* Img(Direct_Table* table, float localY, float height, bool shown = true) {
    GameObject* go = world.CreateGameObjectWith<engine::RectTransform>(Direct_Table::kImg,
                                                                       &table->GetTransform());
    auto& rect = static_cast<engine::RectTransform&>(go->GetTransform());
    rect.SetSizeDelta({1, height});
    rect.SetLocalPosition({0, localY, 0});
    go->AddComponent<engine::SpriteRenderer>();
    go->SetActive(shown);
    return go;
  }
  // Works only on objects that carry a SpriteRenderer, such as those from Seat and Img, because
  // the component is dereferenced directly.
  static int Order(GameObject* go) {
    return go->GetComponent<engine::SpriteRenderer>()->SortingOrder();
  }
  static int Order(Transform* t) { return Order(&t->GetGameObject()); }
  StageManager& Stage() { return *StageManager::getInstance(); }
};

}  // namespace

TEST_F(FixtureTableTest, SeatsTakeTheirNearestAnchorsAndTurnOnlyTowardsOneNearerThanTheOrderSpot) {
  Direct_Table* table = MakeTable({10, 0, 0});
  Transform* left = Seat(table, {-1, 0, 0});
  Transform* right = Seat(table, {3, 0, 0});
  // Both tips lie 1 from the left seat: the earlier child wins the tie.
  Transform* tipA = Add(table, Direct_Table::kTip, {-1, 1, 0});
  Transform* tipB = Add(table, Direct_Table::kTip, {-1, -1, 0});
  Transform* order = Add(table, Direct_Table::kOrder, {0, 0, 0});
  // Nearer than the order spot to the left seat (0.5 < 1), farther than it for the right one.
  Transform* face = Add(table, Direct_Table::kDirection, {-0.5f, 0, 0});
  table->TableSet();

  ASSERT_EQ(Stage().Chairs.size(), 2u);
  const game::Chair& a = *Stage().Chairs[0];
  EXPECT_EQ(a.CPosition.Get(), left);
  EXPECT_EQ(a.TPosition.Get(), tipA);
  EXPECT_EQ(a.OPosition.Get(), order);
  EXPECT_EQ(a.FPosition.Get(), face);
  EXPECT_EQ(a.customer.Get(), nullptr);
  const game::Chair& b = *Stage().Chairs[1];
  EXPECT_EQ(b.CPosition.Get(), right);
  // Both tips are equally far from this seat too (the root of 17), so the earlier child wins
  // again.
  EXPECT_EQ(b.TPosition.Get(), tipA);
  EXPECT_EQ(b.OPosition.Get(), order);
  // The direction is 3.5 away and the order spot 3, so the seat gets no facing target.
  EXPECT_EQ(b.FPosition.Get(), nullptr);
  (void)tipB;
}

TEST_F(FixtureTableTest, WithoutOrderAnchorsASeatTurnsToTheNearestDirectionAndHasNoOrderSpot) {
  Direct_Table* table = MakeTable({0, 0, 0});
  Seat(table, {0, 0, 0});
  Add(table, Direct_Table::kDirection, {5, 0, 0});
  // Added second but only 2 away against 5, so distance decides here and not child order.
  Transform* near = Add(table, Direct_Table::kDirection, {0, 2, 0});
  table->TableSet();

  ASSERT_EQ(Stage().Chairs.size(), 1u);
  EXPECT_EQ(Stage().Chairs[0]->FPosition.Get(), near);
  EXPECT_EQ(Stage().Chairs[0]->OPosition.Get(), nullptr);
  EXPECT_EQ(Stage().Chairs[0]->TPosition.Get(), nullptr);
}

TEST_F(FixtureTableTest, DepthOrdersFollowTheBottomOfEachLookAndEverySeatCutTowardZero) {
  // Above the horizon the orders are negative, below it positive; both cut toward zero.
  struct Case {
    float tableY, lastImgY, seatY;
    int firstImg, lastImg, surface, seat, spare;
  };
  // Looks and seats use a factor of -1000 on their height, the surface uses -1010 on the bottom of
  // the last look. The seats stand at -2.5 - 0.5 = -3, giving 3000, and at 1 - 0.5 = 0.5, giving
  // -500.
  const Case cases[] = {
      // bottoms: -2.5 + 0 - 0.5 = -3; -2.5 + 0.25 - 0.5 = -2.75 (× -1010 = 2777.5)
      {-2.5f, 0.25f, -0.5f, 3000, 2750, 2777, 3000, 3000},
      // bottoms: 1 - 0.5 = 0.5; 1 + 0.25 - 0.5 = 0.75 (× -1010 = -757.5)
      {1.0f, 0.25f, -0.5f, -500, -750, -757, -500, -500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tableY);
    Direct_Table* table = MakeTable({0, c.tableY, 0});
    GameObject* first = Img(table, 0, 1);
    // The last look is hidden, yet it must still get its own order and set the order of the
    // surface.
    GameObject* last = Img(table, c.lastImgY, 1, false);
    Transform* seat = Seat(table, {0, c.seatY, 0});
    Transform* spare = Seat(table, {1, c.seatY, 0}, false);
    table->TableSet();
    EXPECT_EQ(Order(first), c.firstImg);
    EXPECT_EQ(Order(last), c.lastImg);
    EXPECT_EQ(table->_sortingOrder, c.surface);
    // Tables of earlier cases leave their chairs in the same list, so the chair of this case is
    // the last one. The inactive spare seat adds none.
    EXPECT_EQ(Stage().Chairs.back()->TipOrder, c.surface);
    EXPECT_EQ(Order(seat), c.seat);
    EXPECT_EQ(Order(spare), c.spare);
  }
}

TEST_F(FixtureTableTest, ATableWithoutLooksHasSurfaceOrderZero) {
  // The table stands away from y = 0, so the expected zero cannot come from its height.
  Direct_Table* table = MakeTable({0, -4, 0});
  Seat(table, {0, 0, 0});
  table->TableSet();
  EXPECT_EQ(table->_sortingOrder, 0);
  EXPECT_EQ(Stage().Chairs.at(0)->TipOrder, 0);
}

TEST_F(FixtureTableTest, NewChairSetBringsSpareSeatsIntoServiceInChildOrderUntilNoneRemain) {
  Direct_Table* table = MakeTable({0, 0, 0});
  Seat(table, {0, 0, 0});
  Transform* spareA = Seat(table, {1, 0, 0}, false);
  Transform* spareB = Seat(table, {2, 0, 0}, false);
  Add(table, Direct_Table::kOrder, {0, 1, 0});
  table->TableSet();
  ASSERT_EQ(Stage().Chairs.size(), 1u);
  ASSERT_EQ(table->_inActiveChair.size(), 2u);

  // Zero and negative counts open nothing and leave both spares for the call after them.
  EXPECT_EQ(table->NewChairSet(0), 0);
  EXPECT_EQ(table->NewChairSet(-3), 0);
  // Five are asked for but two spares exist; the return value is the number really opened.
  EXPECT_EQ(table->NewChairSet(5), 2);
  ASSERT_EQ(Stage().Chairs.size(), 3u);
  EXPECT_EQ(Stage().Chairs[1]->CPosition.Get(), spareA);
  EXPECT_EQ(Stage().Chairs[2]->CPosition.Get(), spareB);
  EXPECT_TRUE(spareA->GetGameObject().ActiveSelf());
  EXPECT_TRUE(spareB->GetGameObject().ActiveSelf());
  // A seat opened late gets its anchors just like one that was open during TableSet.
  EXPECT_NE(Stage().Chairs[2]->OPosition.Get(), nullptr);
  EXPECT_EQ(table->NewChairSet(5), 0);
  EXPECT_EQ(Stage().Chairs.size(), 3u);
}

TEST_F(FixtureTableTest, NewChairSetTakesOnlyTheCountAskedFor) {
  Direct_Table* table = MakeTable({0, 0, 0});
  Transform* spareA = Seat(table, {1, 0, 0}, false);
  Transform* spareB = Seat(table, {2, 0, 0}, false);
  table->TableSet();
  EXPECT_EQ(Stage().Chairs.size(), 0u);
  EXPECT_EQ(table->NewChairSet(1), 1);
  EXPECT_TRUE(spareA->GetGameObject().ActiveSelf());
  EXPECT_FALSE(spareB->GetGameObject().ActiveSelf());
  EXPECT_EQ(Stage().Chairs.size(), 1u);
}

TEST_F(FixtureTableTest, ChangeTableMovesOnToTheNextLook) {
  struct Case {
    std::vector<bool> before, after;
  };
  // The rows follow one rule: the first hidden look is shown and the looks before it are hidden.
  // From {true, true, false} the third appears and the first two go; with no hidden look left,
  // nothing changes.
  const Case cases[] = {
      {{true, false, false}, {false, true, false}},
      {{false, true, false}, {true, true, false}},
      {{true, true, false}, {false, false, true}},
      {{true, true, true}, {true, true, true}},
  };
  for (const Case& c : cases) {
    Direct_Table* table = MakeTable({0, 0, 0});
    std::vector<GameObject*> looks;
    for (bool shown : c.before) looks.push_back(Img(table, 0, 1, shown));
    table->TableSet();
    table->ChangeTable();
    std::vector<bool> after;
    for (GameObject* look : looks) after.push_back(look->ActiveSelf());
    EXPECT_EQ(after, c.after);
  }
}

TEST_F(FixtureTableTest, ASpareSeatDestroyedMeanwhileDoesNotCountAsOpened) {
  Direct_Table* table = MakeTable({0, 0, 0});
  Transform* gone = Seat(table, {1, 0, 0}, false);
  Seat(table, {2, 0, 0}, false);
  table->TableSet();
  // Destroyed after TableSet, when the table has already noted it as a spare. Of the two seats
  // asked for, only the surviving one may be counted and added to the chairs.
  world.DestroyImmediate(&gone->GetGameObject());
  EXPECT_EQ(table->NewChairSet(2), 1);
  EXPECT_EQ(Stage().Chairs.size(), 1u);
}
