#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterTestFixture.h"
#include "engine/BoxCollider2D.h"
#include "engine/Log.h"
#include "engine/SortingGroup.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tilemap.h"
#include "stage/StageManager.h"

using game::Character;
using game::Character_State;
using game::Character_Type;
using game::Node;
using game::StageManager;
using game::TargetMove;

namespace {

class PathWalk : public figuretest::FigureTest {
 protected:
  Character* Ready(engine::Vector3 at, Character_Type type = Character_Type::Server,
                   float speed = 2.4f) {
    Character* c = MakeFigure(at, type, speed);
    world.Tick();
    return c;
  }
  void WalkTo(Character* c, engine::Transform* anchor, Character_State s = Character_State::move) {
    c->ActionStart<TargetMove>(&c->GetGameObject(), anchor, s);
  }
};

TEST_F(PathWalk, ArrivesOnTheCellCentreInDistanceOverSpeed) {
  // 2.4 units a second over three cells of 1.2: 1.5 s, 30 frames of 0.05 s.
  Character* c = Ready({0, 0, 0});
  WalkTo(c, Anchor(3.5f, 0.3f));  // off the centre of cell (3, 0)
  world.Tick(27);
  EXPECT_EQ(c->state, Character_State::move);
  EXPECT_LT(Pos(c).x, 3.6f);
  int more = TickUntilFree(c, 10);
  ASSERT_GT(more, 0);
  EXPECT_LE(27 + more, 31);
  EXPECT_EQ(Pos(c).x, game::PathGrid::CenterX(3));
  EXPECT_EQ(Pos(c).y, 0.0f);
}

TEST_F(PathWalk, FirstStepsToTheCentreOfItsOwnCell) {
  Character* c = Ready({0.3f, 0.6f, 0.5f});  // halfway up: cell (0, 1)
  WalkTo(c, Anchor(1.2f, 1.2f));
  world.Tick();
  ASSERT_EQ(Walk(c).FinalNodeList.front(), Node(false, 0, 1));
  EXPECT_EQ(Walk(c).FinalNodeList.size(), 2u);
  ASSERT_GT(TickUntilFree(c), 0);
  EXPECT_EQ(Pos(c), engine::Vector3(1.2f, 1.2f, 0));
}

TEST_F(PathWalk, SameTargetTwiceMovesNothingAndFreesAfterAFrame) {
  Character* c = Ready({0, 0, 0});
  engine::Transform* chair = Anchor(2.4f, 0);
  WalkTo(c, chair);
  ASSERT_GT(TickUntilFree(c), 0);
  chair->SetPosition({6, 3.6f, 0});  // even a moved target counts as reached
  WalkTo(c, chair, Character_State::idleMove);
  EXPECT_EQ(c->state, Character_State::idle);
  EXPECT_EQ(c->GetActionCount(), 0);
  world.Tick(10);
  EXPECT_EQ(Pos(c).x, 2.4f);
}

struct Refusal {
  const char* name;
  float speed;
  engine::Vector3 target;
  bool sealTarget;
  const char* warning;
};

class WalkRefused : public PathWalk, public ::testing::WithParamInterface<Refusal> {};

TEST_P(WalkRefused, FigureStaysAndIsIdleAtOnce) {
  const Refusal& r = GetParam();
  if (r.sealTarget) walls = {{3, 1}, {4, 1}, {5, 1}, {3, 0}, {5, 0}};
  Character* c = Ready({0, 0, 0}, Character_Type::Server, r.speed);
  engine::LogCapture log;
  WalkTo(c, Anchor(r.target.x, r.target.y));
  EXPECT_EQ(c->state, Character_State::idle);
  EXPECT_TRUE(Walk(c).FinalNodeList.empty());
  world.Tick(30);
  EXPECT_EQ(Pos(c), engine::Vector3(0, 0, 0));
  int warnings = 0;
  for (const auto& e : log.Entries()) {
    if (e.message.find(r.warning) != std::string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Walk, WalkRefused,
    ::testing::Values(Refusal{"NoPath", 2.4f, {4.8f, 0}, true, TargetMove::kNoPath},
                      Refusal{"OffTheGrid", 2.4f, {20, 0}, false, "off the grid"},
                      Refusal{"BelowTheGrid", 2.4f, {0, -1.0f}, false, "off the grid"},
                      Refusal{"ZeroSpeed", 0, {2.4f, 0}, false, "not positive"},
                      Refusal{"NegativeSpeed", -1, {2.4f, 0}, false, "not positive"}),
    [](const auto& info) { return std::string(info.param.name); });

// The floor as a scene gives it: the extent from the "Col" tiles, walls from "bg" colliders.
TEST_F(PathWalk, FloorFromColTilesAndBgColliders) {
  engine::GameObject* col = world.CreateGameObject("Col");
  auto* tiles = col->AddComponent<engine::Tilemap>();
  tiles->SetCellSize({1.2f, 1.2f});
  tiles->FillBox({0, 0}, {4, 2});  // bounds (0,0)..(4,2): the grid is cells 0..4 × 0..2
  auto wall = [&](float x, float y, const char* layer) {
    engine::GameObject* go = world.CreateGameObject("Wall");
    go->SetLayer(layer);
    go->GetTransform().SetPosition({x, y, 0});
    go->AddComponent<engine::BoxCollider2D>()->SetSize({1.0f, 1.0f});
  };
  wall(1.2f, 0, "bg");
  wall(1.2f, 1.2f, "bg");
  wall(3.6f, 0, "bg");
  wall(3.6f, 1.2f, "bg");
  wall(3.6f, 2.4f, "Default");  // other layers do not block
  wall(4.8f, 0, "bg");          // the target cell: still reached

  engine::GameObject* go = world.CreateGameObject("Figure");
  auto* c = go->AddComponent<Character>();
  auto* walk = go->AddComponent<TargetMove>();
  walk->moveSpeed = 6;
  world.Tick();
  EXPECT_EQ(walk->sizeX, 5);
  EXPECT_EQ(walk->sizeY, 3);
  WalkTo(c, Anchor(4.8f, 0));
  ASSERT_GT(TickUntilFree(c), 0);
  std::string cells;
  for (const Node& n : walk->FinalNodeList)
    cells += std::to_string(n.x) + std::to_string(n.y) + " ";
  EXPECT_EQ(cells, "00 01 02 12 22 32 42 41 40 ");
  EXPECT_EQ(Pos(c), engine::Vector3(4.8f, 0, 0));
}

// The walls are kept between searches, but a table that opens, closes or moves shows in
// the very next search.
TEST_F(PathWalk, KeptWallsFollowTheBgColliders) {
  engine::GameObject* col = world.CreateGameObject("Col");
  col->AddComponent<engine::Tilemap>()->FillBox({0, 0}, {4, 2});
  auto table = [&](float x, float y) {
    engine::GameObject* go = world.CreateGameObject("Table");
    go->SetLayer("bg");
    go->GetTransform().SetPosition({x, y, 0});
    go->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 2.0f});
    return go;
  };
  engine::GameObject* first = table(2.4f, 0.6f);  // blocks cells (2, 0) and (2, 1)
  engine::GameObject* go = world.CreateGameObject("Figure");
  auto* c = go->AddComponent<Character>();
  auto* walk = go->AddComponent<TargetMove>();
  walk->moveSpeed = 50;
  world.Tick();
  auto route = [&](float tx, float ty = 0) {
    go->GetTransform().SetPosition({0, 0, 0});
    WalkTo(c, Anchor(tx, ty));
    EXPECT_GT(TickUntilFree(c), 0);
    std::string cells;
    for (const Node& n : walk->FinalNodeList)
      cells += std::to_string(n.x) + std::to_string(n.y) + " ";
    return cells;
  };
  EXPECT_EQ(route(4.8f), "00 10 11 12 22 32 31 30 40 ");
  first->SetActive(false);
  EXPECT_EQ(route(3.6f), "00 10 20 30 ");
  first->SetActive(true);
  first->GetTransform().SetPosition({1.2f, 0.6f, 0});
  EXPECT_EQ(route(4.8f), "00 01 02 12 22 21 20 30 40 ");
  engine::GameObject* second = table(3.6f, 1.8f);  // now (3, 1) and (3, 2) too
  EXPECT_EQ(route(4.8f, 2.4f), "00 01 02 12 22 21 20 30 40 41 42 ");
  second->GetComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.1f});  // blocks no cell
  const std::string open = "00 01 02 12 22 32 42 ";
  const std::string blocked = "00 01 02 12 22 21 20 30 40 41 42 ";
  EXPECT_EQ(route(4.8f, 2.4f), open);
  // A move through a parent, a scale and a layer count as well.
  second->GetComponent<engine::BoxCollider2D>()->SetSize({0.5f, 2.0f});
  engine::GameObject* holder = world.CreateGameObject("Holder");
  second->GetTransform().SetParent(&holder->GetTransform());
  EXPECT_EQ(route(4.8f, 2.4f), blocked);
  holder->GetTransform().SetPosition({0, -10, 0});
  EXPECT_EQ(route(4.8f, 2.4f), open);
  holder->GetTransform().SetPosition({0, 0, 0});
  EXPECT_EQ(route(4.8f, 2.4f), blocked);
  holder->GetTransform().SetLocalScale({1, 0.01f, 1});
  EXPECT_EQ(route(4.8f, 2.4f), open);
  holder->GetTransform().SetLocalScale({1, 1, 1});
  EXPECT_EQ(route(4.8f, 2.4f), blocked);
  second->SetLayer("Default");
  EXPECT_EQ(route(4.8f, 2.4f), open);
}

TEST_F(PathWalk, SpecialTilesShowTheExtraPicture) {
  engine::GameObject* col = world.CreateGameObject("Col");
  auto* tiles = col->AddComponent<engine::Tilemap>();
  tiles->SetCellSize({1.2f, 1.2f});
  tiles->FillBox({0, 0}, {5, 1});
  col->GetTransform().SetPosition({-0.6f, -0.6f, 0});  // cells centred on multiples of 1.2
  engine::GameObject* sp = world.CreateGameObject("spTilemap");
  auto* special = sp->AddComponent<engine::Tilemap>();
  special->SetTile({2, 0});

  engine::GameObject* go = world.CreateGameObject("Figure");
  engine::GameObject* root = world.CreateGameObject("Character", &go->GetTransform());
  engine::GameObject* img = world.CreateGameObject("specialImg", &root->GetTransform());
  img->SetActive(false);
  auto* c = go->AddComponent<Character>();
  go->AddComponent<TargetMove>()->moveSpeed = 1.2f;
  world.Tick();
  WalkTo(c, Anchor(4.8f, 0));
  while (c->state != Character_State::idle) {
    world.Tick();
    float x = Pos(c).x;
    if (x > 2.0f && x < 2.8f) {
      EXPECT_TRUE(img->ActiveSelf()) << x;
    } else if (x > 3.1f || x < 1.7f) {
      EXPECT_FALSE(img->ActiveSelf()) << x;
    }
  }
}

// Depth follows the foot: the figure's sorting group is −1000 × its shadow's y, cut toward
// zero, so a figure lower on the screen draws over one higher up.
TEST_F(PathWalk, DepthFollowsTheFootShadow) {
  struct {
    float y;
    int order;
  } cases[] = {{0.3f, -300}, {-0.0015f, 1}, {-2.5f, 2500}, {1.0004f, -1000}, {-0.9999f, 999}};
  for (const auto& k : cases) EXPECT_EQ(Character::SortingOrderFor(k.y), k.order) << k.y;

  Character* c = MakeFigure({0, 0, 0}, Character_Type::Server);
  auto* group = c->GetGameObject().AddComponent<engine::SortingGroup>();
  engine::GameObject* shadow = world.CreateGameObject("Order", &c->GetTransform());
  shadow->GetTransform().SetLocalPosition({0, -0.45f, 0});
  shadow->AddComponent<engine::SpriteRenderer>();
  c->shadowTransform = &shadow->GetTransform();
  world.Tick();
  EXPECT_EQ(group->SortingOrder(), 450);
  WalkTo(c, Anchor(0, 3.6f));
  int last = group->SortingOrder();
  while (c->state != Character_State::idle) {
    world.Tick();
    EXPECT_EQ(group->SortingOrder(), Character::SortingOrderFor(Pos(c).y - 0.45f));
    EXPECT_LE(group->SortingOrder(), last);  // walking up the screen goes behind
    last = group->SortingOrder();
  }
  EXPECT_EQ(last, -3150);
}

// Boats on the lane: one does not enter its next cell while another holds either of the
// two cells after it, and tries again every 0.5 s.
TEST_F(PathWalk, BoatsKeepTwoCellsApart) {
  StageManager* stage = StageManager::getInstance();
  Character* ahead = Ready({6, 0, 0}, Character_Type::Driver);
  ASSERT_TRUE(stage->UpdateDriverPosition(ahead, Node(false, 5, 0)));
  Character* boat = Ready({0, 0, 0}, Character_Type::Driver);
  WalkTo(boat, Anchor(9 * 1.2f, 0));
  world.Tick(100);
  EXPECT_EQ(Pos(boat).x,
            game::PathGrid::CenterX(2));  // holds cell 2; cells 3 and 4 lead to the held cell 5
  EXPECT_FALSE(stage->UpdateDriverPosition(ahead, Node(false, 2, 0)));

  // The boat ahead is parked; the next test comes within 0.5 s (ten frames).
  stage->driverPositions.erase(stage->driverPositions.begin());
  world.Tick(11);
  EXPECT_GT(Pos(boat).x, 2.4f);
  ASSERT_GT(TickUntilFree(boat), 0);
  EXPECT_EQ(Pos(boat).x, game::PathGrid::CenterX(9));
  ASSERT_EQ(stage->driverPositions.size(), 1u);
  EXPECT_EQ(stage->driverPositions[0].node, Node(false, 9, 0));

  // A boat also waits while another holds the very cell it is to enter (here its first).
  Character* third = Ready({10.8f, 0, 0}, Character_Type::Driver);
  WalkTo(third, Anchor(7 * 1.2f, 0));
  world.Tick(40);
  EXPECT_EQ(Pos(third).x, 10.8f);
  stage->driverPositions.erase(stage->driverPositions.begin());
  ASSERT_GT(TickUntilFree(third), 0);
  EXPECT_EQ(Pos(third).x, game::PathGrid::CenterX(7));
}

}  // namespace
