/*
 * Checks how stage fixtures read their child objects at set-up: the kitchen and drive-through
 * counters collect anchors by child name and hand them to the stage manager, and background pieces
 * and scrolling tiles work from their rectangles. Each test builds a small object tree by hand,
 * then either calls the counter's set-up method directly or ticks the world so that the
 * component's start runs. The tree must be complete before that point, because the expected values
 * come from the children present then.
 */
#include <gtest/gtest.h>

#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/SortingGroup.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "stage/BG_Scroll.h"
#include "stage/Bg_Order.h"
#include "stage/DriveTh_Table.h"
#include "stage/Kitchen_Table.h"
#include "stage/StageManager.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using game::StageManager;

namespace {

// Each test gets its own world. The stage manager is looked up at every use, not kept in a field.
class FixtureCounterTest : public ::testing::Test {
 protected:
  engine::World world;

  // Positions are local, so a child's height adds to its parent's. The same name may be given to
  // several children, which the counter tests rely on.
  Transform* Add(Transform* parent, const char* name, Vector3 local, bool active = true) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->GetTransform().SetLocalPosition(local);
    go->SetActive(active);
    return &go->GetTransform();
  }
  // Created with a RectTransform from the start, which is what makes the cast below valid. The
  // rectangle's bottom lies half its height below its position.
  GameObject* Rect(Transform* parent, const char* name, float localY, float height) {
    GameObject* go = world.CreateGameObjectWith<engine::RectTransform>(name, parent);
    auto& rect = static_cast<engine::RectTransform&>(go->GetTransform());
    rect.SetSizeDelta({1, height});
    rect.SetLocalPosition({0, localY, 0});
    return go;
  }
  StageManager& Stage() { return *StageManager::getInstance(); }
};

}  // namespace

TEST_F(FixtureCounterTest,
       KitchenPlatesTakeTheNearestActivePickupAndExpeditionAndSortAboveTheCounter) {
  GameObject* go = world.CreateGameObject("Kitchen_0");
  go->GetTransform().SetPosition({0, 2, 0});
  auto* counter = go->AddComponent<game::Kitchen_Table>();
  auto* counterGroup = go->AddComponent<engine::SortingGroup>();
  Transform* at = &go->GetTransform();
  // This first look would give 2 − 0.5 = 1.5 and an order of −1515, so the expected −1767 shows
  // that the later one was used.
  Rect(at, "Img", 0, 1);
  Rect(at, "Img", 0.25f, 1);  // the last look decides: 2 + 0.25 - 0.5 = 1.75
  // An inactive pickup is never used, even when nearest.
  Add(at, "Pickup", {-1, -1, 0}, false);
  // For the left plate this pickup is about 2.24 away and the inactive one only 1. Choosing by
  // distance alone would therefore pick the wrong one.
  Transform* pickR = Add(at, "Pickup", {1, -1, 0});
  Transform* plateL = Add(at, "Food", {-1, 0, 0});
  Transform* plateR = Add(at, "Food", {1, 0, 0});
  Transform* expL = Add(at, "Expedition", {-1, 1, 0});
  Transform* expR = Add(at, "Expedition", {1, 1, 0});
  auto* groupL = plateL->GetGameObject().AddComponent<engine::SortingGroup>();
  // A plate's group may sit below it.
  auto* groupR =
      Add(plateR, "Sprite", {0, 0, 0})->GetGameObject().AddComponent<engine::SortingGroup>();
  counter->KitchenTableSet();

  ASSERT_EQ(counter->kitchen->Pickup.size(), 1u);
  EXPECT_EQ(counter->sortingOrder, -1767);  // 1.75 × -1010 = -1767.5, cut toward zero
  EXPECT_EQ(counterGroup->SortingOrder(), -1767);
  // One above the counter's order, so that plates are drawn on top of it.
  EXPECT_EQ(groupL->SortingOrder(), -1766);
  EXPECT_EQ(groupR->SortingOrder(), -1766);

  // The plates are recorded in child order, which is why index 0 is the left one.
  ASSERT_EQ(Stage().Plates.size(), 2u);
  const game::KitchenFood& left = *Stage().Plates[0];
  EXPECT_EQ(left.FPosition.Get(), plateL);
  EXPECT_EQ(left.PPosition.Get(), pickR);
  EXPECT_EQ(left.EPosition.Get(), expL);
  EXPECT_TRUE(left.orderFood.empty());
  // Each plate takes the expedition straight above it at distance 1, not the other at about 2.24.
  EXPECT_EQ(Stage().Plates[1]->FPosition.Get(), plateR);
  EXPECT_EQ(Stage().Plates[1]->EPosition.Get(), expR);
}

TEST_F(FixtureCounterTest, DriveThroughCounterFillsItsFiveAnchorsAndReplacesTheStageRecord) {
  GameObject* go = world.CreateGameObject("DriveTable");
  auto* counter = go->AddComponent<game::DriveTh_Table>();
  Transform* at = &go->GetTransform();
  Transform* order = Add(at, "Order", {0, 1, 0});
  Transform* drive = Add(at, "DriveOrder", {-2, -1, 0});
  Add(at, "DispenseOrder", {1, 1, 0});
  // A later child of the same name replaces the earlier one.
  Transform* dispense = Add(at, "DispenseOrder", {1, 2, 0});
  Transform* tip = Add(at, "Tip", {0, 0, 0});
  Transform* pickup = Add(at, "Pickup", {2, -1, 0});
  Add(at, "Img", {0, 0, 0});

  // A copy, so it still refers to the old record after TableSet has put a new one in its place.
  // That old record exists from the beginning but has no server anchor yet.
  auto before = Stage().Get_Dtable();
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->SOPosition.Get(), nullptr);
  counter->TableSet();
  const auto& table = Stage().Get_Dtable();
  ASSERT_NE(table, before);
  EXPECT_EQ(table, counter->table);
  EXPECT_EQ(table->SOPosition.Get(), order);
  EXPECT_EQ(table->DOPosition.Get(), drive);
  EXPECT_EQ(table->DSPosition.Get(), dispense);
  EXPECT_EQ(table->TPosition.Get(), tip);
  EXPECT_EQ(table->PPosition.Get(), pickup);
}

TEST_F(FixtureCounterTest, BackgroundPiecesAddTheirBottomHeightToTheirOwnOrderOnceAtStart) {
  GameObject* go = world.CreateGameObject("Bg");
  go->GetTransform().SetPosition({0, -1, 0});
  go->AddComponent<game::Bg_Order>();
  // The bottom of −1.5 times −1000 gives the 1500 that is added to the sprite's own 7.
  GameObject* wall = Rect(&go->GetTransform(), "Wall", 0.5f, 2);  // -1 + 0.5 - 1 = -1.5
  auto* wallSprite = wall->AddComponent<engine::SpriteRenderer>();
  wallSprite->SetSortingOrder(7);
  // Without a rectangle the engine's default one (100 high) is measured.
  Transform* plain = Add(&go->GetTransform(), "Plant", {0, 2, 0});
  auto* plainSprite = plain->GetGameObject().AddComponent<engine::SpriteRenderer>();
  // Taken from the engine instead of written as 50, so the test follows the default size. The
  // plant stands at −1 + 2 = 1.
  const int defaultHalf = static_cast<int>(engine::RectTransform().GetRect().height / 2);

  // Three frames, to show that the height is added once: adding it each frame would give 7 + 4500.
  world.Tick(3);
  EXPECT_EQ(wallSprite->SortingOrder(), 7 + 1500);
  EXPECT_EQ(plainSprite->SortingOrder(), (1 - defaultHalf) * -1000);
}

TEST_F(FixtureCounterTest, ScrollingTilesSlideLeftEveryFrameAndWrapPastTheScreenEdge) {
  engine::Screen::SetResolution(200, 400, true);
  GameObject* go = world.CreateGameObject("Scroll");
  auto* scroll = go->AddComponent<game::BG_Scroll>();
  GameObject* a = world.CreateGameObjectWith<engine::RectTransform>("A", &go->GetTransform());
  GameObject* b = world.CreateGameObjectWith<engine::RectTransform>("B", &go->GetTransform());
  auto& ra = static_cast<engine::RectTransform&>(a->GetTransform());
  auto& rb = static_cast<engine::RectTransform&>(b->GetTransform());
  ra.SetSizeDelta({100, 10});
  rb.SetSizeDelta({100, 10});
  ra.SetLocalPosition({-140, 0, 0});
  rb.SetLocalPosition({0, 0, 0});
  // The tiles, their widths and the values below must be set before the first tick, because the
  // start adds the widths to totalSize: 20 + 100 + 100 = 220.
  scroll->backgrounds = {&ra, &rb};
  scroll->speed = 10;
  scroll->diff = 5;
  scroll->totalSize = 20;  // the scene's value; the tiles' widths are added at start

  // One frame moves each tile by the full speed of 10. The first tile then ends at −150 + 50 =
  // −100, exactly the left edge of a 200 wide screen centred on 0, and touching the edge does not
  // wrap it.
  world.Tick(1);
  EXPECT_FLOAT_EQ(scroll->totalSize, 220);
  // -150 + (100 + 50) is not below 0: no wrap yet.
  EXPECT_FLOAT_EQ(ra.LocalPosition().x, -150);
  EXPECT_FLOAT_EQ(rb.LocalPosition().x, -10);
  // The wrap adds to the position already moved, so the overshoot is kept: −160 + 225 = 65. The
  // second tile just moves on.
  world.Tick(1);
  // -160 + 150 < 0: moved right by 220 + 5.
  EXPECT_FLOAT_EQ(ra.LocalPosition().x, 65);
  EXPECT_FLOAT_EQ(rb.LocalPosition().x, -20);
}
