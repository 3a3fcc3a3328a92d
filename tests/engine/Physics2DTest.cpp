/*
 * Checks the physics queries against small hand-placed scenes whose edges can be worked out on
 * paper. The tests set up objects through their transforms and components, then ask Physics2D, the
 * collider or the tilemap itself. Apart from one Destroy nothing ticks the world, so a change of
 * place, scale or active state must show in the very next query.
 */
#include <gtest/gtest.h>

#include "engine/BoxCollider2D.h"
#include "engine/CircleCollider2D.h"
#include "engine/Physics2D.h"
#include "engine/Tilemap.h"
#include "engine/World.h"

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::LayerMask;
using engine::Physics2D;
using engine::Tilemap;
using engine::Vector2;
using engine::Vector2Int;
using engine::World;

namespace {

class Physics2DTest : public ::testing::Test {
 protected:
  World world;
  BoxCollider2D* Box(const char* name, const char* layer, Vector2 at, Vector2 size) {
    auto* go = world.CreateGameObject(name);
    go->SetLayer(layer);
    go->GetTransform().SetLocalPosition(at);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    return box;
  }
};

}  // namespace

TEST_F(Physics2DTest, OverlapFindsOnlyLiveCollidersOfTheAskedLayer) {
  auto* wall = Box("wall", "bg", {0, 0}, {1, 1});
  auto* hidden = Box("hidden", "bg", {0, 0}, {1, 1});
  hidden->GetGameObject().SetActive(false);
  auto* off = Box("off", "bg", {0, 0}, {1, 1});
  off->SetEnabled(false);
  auto* table = Box("table", "Default", {0, 0}, {1, 1});
  LayerMask bg = LayerMask::GetMask({"bg"});

  // The wall ends at x = 0.5, so the gap is 0.9 - 0.5 = 0.4, right at the radius. The inactive and
  // the disabled box share its place and layer but must stay out.
  EXPECT_EQ(Physics2D::OverlapCircleAll({0.9f, 0}, 0.4f, bg), (std::vector<Collider2D*>{wall}));
  EXPECT_EQ(Physics2D::OverlapCircle({0.9f, 0}, 0.4f, bg), wall);
  EXPECT_EQ(Physics2D::OverlapCircle({0.95f, 0}, 0.4f, bg), nullptr);  // 0.45 from the edge
  EXPECT_EQ(Physics2D::OverlapPointAll({0.2f, 0.2f}).size(), 2u);      // wall and table
  EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f}, LayerMask::GetMask({"Default"})), table);

  hidden->GetGameObject().SetActive(true);
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, bg).size(), 2u);
  // The check follows a Tick, so the wall has to be gone after that frame, not already at the
  // Destroy call.
  world.Destroy(&wall->GetGameObject());
  world.Tick();
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, bg), (std::vector<Collider2D*>{hidden}));
}

TEST_F(Physics2DTest, ShapesFollowTheirObjectsPlaceScaleAndTurn) {
  auto* box = Box("box", "bg", {5, 0}, {2, 1});
  box->GetTransform().SetLocalRotation(90);  // now 1 wide, 2 tall
  // The turned box spans x 4.5 to 5.5 and y -1 to 1. Unturned it would span x 4 to 6 and both
  // results would flip.
  EXPECT_TRUE(box->OverlapPoint({5, 0.9f}));
  EXPECT_FALSE(box->OverlapPoint({5.9f, 0}));
  // (1, 0) turned by 90 degrees is (0, 1): the centre moves to (5, 1) and the top to y = 2.
  box->SetOffset({1, 0});  // the offset turns with the object
  EXPECT_TRUE(box->OverlapPoint({5, 1.9f}));

  auto* go = world.CreateGameObject("ball");
  go->GetTransform().SetLocalPosition({0, 3});
  go->GetTransform().SetLocalScale({2, 1, 1});
  auto* ball = go->AddComponent<CircleCollider2D>();
  ball->SetRadius(0.5f);
  // 0.5 × 2 = 1, so the ball reaches y = 4; with the y scale of 1 it would end at 3.5.
  EXPECT_TRUE(ball->OverlapPoint({0, 3.95f}));  // radius scaled by the larger axis
  EXPECT_TRUE(ball->OverlapCircle({0, 4.4f}, 0.5f));
  EXPECT_FALSE(ball->OverlapCircle({0, 4.6f}, 0.5f));
}

TEST_F(Physics2DTest, RaycastAtAPointAndAlongARay) {
  auto* near = Box("near", "Default", {3, 0}, {1, 1});
  auto* far = world.CreateGameObject("far")->AddComponent<CircleCollider2D>();
  far->GetTransform().SetLocalPosition({6, 0});

  // A zero direction makes the ray a point test: (3.2, 0.1) lies inside the box around (3, 0).
  auto tap = Physics2D::Raycast({3.2f, 0.1f}, Vector2::Zero());
  EXPECT_EQ(tap.collider, near);
  EXPECT_FALSE(Physics2D::Raycast({0, 2}, Vector2::Zero()));

  auto hit = Physics2D::Raycast({0, 0}, {1, 0});
  EXPECT_EQ(hit.collider, near);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4);
  // The direction's length does not matter: (2, 0) still puts the far hit at 6 - 0.5 = 5.5, the
  // default radius being 0.5.
  auto all = Physics2D::RaycastAll({0, 0}, {2, 0}, 10);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].collider, far);
  EXPECT_NEAR(all[1].point.x, 5.5f, 1e-4);
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 2.4f).size(), 0u);
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {-1, 0}).size(), 0u);
}

TEST(TilemapTest, CellBoundsAreMinInclusiveMaxExclusiveAndWorldPointsFindTheirCells) {
  World world;
  auto* grid = world.CreateGameObject("Grid");
  auto* col = world.CreateGameObject("Col", &grid->GetTransform())->AddComponent<Tilemap>();
  col->SetCellSize({1.2f, 1.2f});
  col->GetTransform().SetLocalPosition({-0.6f, -0.6f});
  EXPECT_EQ(col->CellBounds(), (Tilemap::Bounds{}));
  col->FillBox({-2, -3}, {4, 2});
  col->SetTile({1, 1}, false);

  auto bounds = col->CellBounds();
  EXPECT_EQ(bounds.min, (Vector2Int{-2, -3}));
  EXPECT_EQ(bounds.max, (Vector2Int{4, 2}));
  EXPECT_EQ(bounds.Size(), (Vector2Int{6, 5}));
  EXPECT_TRUE(col->HasTile({-2, -3}));
  EXPECT_FALSE(col->HasTile({4, 1}));
  EXPECT_FALSE(col->HasTile({1, 1}));

  struct Case {
    Vector2 world;
    Vector2Int cell;
  } cases[] = {
      {{0, 0}, {0, 0}},       {{0.59f, 0}, {0, 0}},     {{0.6f, 0}, {1, 0}},
      {{-0.61f, 0}, {-1, 0}}, {{2.4f, -2.4f}, {2, -2}}, {{-1.81f, 1.79f}, {-2, 1}},
  };
  // The column is floor((x + 0.6) / 1.2): cell 0 runs from -0.6 up to but not including 0.6, and
  // -0.61 gives about -0.008, which must round down to -1, not to 0.
  for (const Case& c : cases) {
    EXPECT_EQ(col->WorldToCell(c.world), c.cell) << c.world.x << "," << c.world.y;
  }
  EXPECT_NEAR(col->GetCellCenterWorld({2, -2}).x, 2.4f, 1e-4);
  EXPECT_EQ(Tilemap::FindByName("Col"), col);
  EXPECT_EQ(Tilemap::FindByName("spTilemap"), nullptr);
}
