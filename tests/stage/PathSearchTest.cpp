#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "PathTestMaze.h"
#include "stage/characters/PathSearch.h"
#include "stage/characters/ReferencePathSearch.h"

using game::GridCell;
using game::Node;
using game::PathGrid;
using game::PathOptions;
using game::PathSearch;
using game::ReferencePathSearch;
using pathtest::Cells;
using pathtest::Draw;
using pathtest::Maze;
using pathtest::Parse;

namespace {

constexpr PathOptions kStraight{false, false};
constexpr PathOptions kDiagonal{true, false};
constexpr PathOptions kDiagonalNoCorner{true, true};
constexpr PathOptions kStraightNoCorner{false, true};

std::vector<Node> Both(const Maze& m, PathOptions o) {
  std::vector<Node> fast = PathSearch().Find(m.grid, m.start, m.target, o);
  std::vector<Node> ref = ReferencePathSearch().Find(m.grid, m.start, m.target, o);
  EXPECT_EQ(Cells(fast), Cells(ref)) << "the fast search left the reference";
  return fast;
}

struct SmallCase {
  const char* name;
  std::vector<std::string> rows;
  PathOptions options;
  std::string cells;  // expected path, start first; empty for no path
  int cost;           // G of the target node
};

class SmallGrids : public ::testing::TestWithParam<SmallCase> {};

TEST_P(SmallGrids, FindsThePathItsRulesGive) {
  const SmallCase& c = GetParam();
  Maze m = Parse(c.rows);
  std::vector<Node> path = Both(m, c.options);
  EXPECT_EQ(Cells(path), c.cells);
  if (!path.empty()) {
    EXPECT_EQ(path.back().G, c.cost);
    for (const Node& n : path) EXPECT_EQ(n.ParentNode, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Path, SmallGrids,
    ::testing::Values(
        SmallCase{"Straight", {"S...T"}, kStraight, "0,0 1,0 2,0 3,0 4,0", 40},
        // Three right and three up is three diagonal steps, four nodes with the start.
        SmallCase{
            "Diagonal3x3", {"...T", "....", "....", "S..."}, kDiagonal, "0,0 1,1 2,2 3,3", 42},
        SmallCase{"SameCell", {"..B.."}, kDiagonal, "2,0", 0},
        SmallCase{
            "AroundAWall", {"...", ".#.", "S#T"}, kStraight, "0,0 0,1 0,2 1,2 2,2 2,1 2,0", 60},
        SmallCase{"TargetOnAWall", {"S.X"}, kStraight, "0,0 1,0 2,0", 20},
        SmallCase{"NoPath", {"S.#.", "..#T"}, kDiagonal, "", 0},
        // Between two walls a diagonal is refused even without the corner rule...
        SmallCase{"DiagonalBetweenWalls", {"#T", "S#"}, kDiagonal, "", 0},
        // ...past one wall it is allowed...
        SmallCase{"DiagonalPastOneWall", {".T", "S#"}, kDiagonal, "0,0 1,1", 14},
        // ...unless corners may not be crossed.
        SmallCase{"CornerRefused", {".T", "S#"}, kDiagonalNoCorner, "0,0 0,1 1,1", 20},
        // From a wall cell the corner rule allows no straight step, only diagonals.
        SmallCase{"StartOnAWallStraight", {"...", ".W.", "..T"}, kStraightNoCorner, "", 0},
        SmallCase{"StartOnAWallDiagonal", {"..T", ".W.", "..."}, kDiagonalNoCorner, "1,1 2,2", 14}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

const std::vector<std::string> kRoom = {
    "..........",  //
    "....#.....",  //
    "....#.....",  //
    "S...#....T",  //
    "....#.....",  //
    "....#.....",  //
};

const std::vector<std::string> kCorridors = {
    "S.#.......",  //
    "....####..",  //
    "..#....#..",  //
    "..####.#..",  //
    "......#...",  //
    "#####.#.##",  //
    "......#..T",  //
};

const std::vector<std::string> kSpiral = {
    "............",  //
    ".##########.",  //
    ".#........#.",  //
    ".#.######.#.",  //
    ".#.#T...#.#.",  //
    ".#.#.####.#.",  //
    ".#.#......#.",  //
    ".#.########.",  //
    "S#..........",  //
};

// Many equal shortest paths: the pick rule and the neighbour order choose one.
const std::vector<std::string> kOpen = {
    "....T",  //
    ".....",  //
    ".....",  //
    "S....",  //
};

struct GoldenCase {
  const char* name;
  const std::vector<std::string>* rows;
  PathOptions options;
  std::vector<std::string> drawn;
};

class GoldenPaths : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenPaths, MazeGivesItsKnownPath) {
  const GoldenCase& c = GetParam();
  std::vector<Node> path = Both(Parse(*c.rows), c.options);
  std::vector<std::string> drawn = Draw(*c.rows, path);
  EXPECT_EQ(drawn, c.drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Maze, GoldenPaths,
    ::testing::Values(
        GoldenCase{
            "RoomStraight",
            &kRoom,
            kStraight,
            {"...***....", "...*#*....", "...*#*....", "S***#****T", "....#.....", "....#....."}},
        GoldenCase{
            "RoomDiagonal",
            &kRoom,
            kDiagonal,
            {"....*.....", "...*#*....", "..*.#.*...", "S*..#..**T", "....#.....", "....#....."}},
        GoldenCase{
            "RoomNoCorner",
            &kRoom,
            kDiagonalNoCorner,
            {"...***....", "..*.#.*...", ".*..#..*..", "S...#...*T", "....#.....", "....#....."}},
        GoldenCase{"CorridorsStraight",
                   &kCorridors,
                   kStraight,
                   {"S.#******.", "****####*.", "..#....#*.", "..####.#*.", "......#**.",
                    "#####.#*##", "......#**T"}},
        GoldenCase{"CorridorsDiagonal",
                   &kCorridors,
                   kDiagonal,
                   {"S.#.****..", ".***####*.", "..#....#*.", "..####.#*.", "......#.*.",
                    "#####.#*##", "......#.*T"}},
        GoldenCase{"CorridorsNoCorner",
                   &kCorridors,
                   kDiagonalNoCorner,
                   {"S.#******.", ".***####*.", "..#....#*.", "..####.#*.", "......#**.",
                    "#####.#*##", "......#**T"}},
        GoldenCase{"SpiralDiagonal",
                   &kSpiral,
                   kDiagonal,
                   {".**********.", "*##########*", "*#.******.#*", "*#*######*#*", "*#*#T...#*#*",
                    "*#*#*####*#*", "*#*#.****.#*", "*#*########*", "S#.********."}},
        GoldenCase{"OpenTie", &kOpen, kStraight, {"****T", "*....", "*....", "S...."}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// One search object reused over many seeded mazes, so leftovers of an earlier search would
// show as a difference from the reference. Each maze is searched, changed a few cells at a
// time and searched again, so regions kept from before a change would show too.
TEST(PathSearch, EqualsTheReferenceOnSeededMazes) {
  std::mt19937 rng(1234);
  PathSearch fast;
  int found = 0;
  int blocked = 0;
  for (int round = 0; round < 300; ++round) {
    int w = 2 + static_cast<int>(rng() % 14);
    int h = 2 + static_cast<int>(rng() % 14);
    GridCell bl{static_cast<int>(rng() % 7) - 3, static_cast<int>(rng() % 7) - 3};
    PathGrid grid(bl, {bl.x + w - 1, bl.y + h - 1});
    int density = static_cast<int>(rng() % 45);
    grid.BakeWalls([&](int, int) { return static_cast<int>(rng() % 100) < density; });
    auto anyCell = [&] {
      return GridCell{bl.x + static_cast<int>(rng() % static_cast<unsigned>(w)),
                      bl.y + static_cast<int>(rng() % static_cast<unsigned>(h))};
    };
    for (int change = 0; change < 3; ++change) {
      GridCell s = anyCell();
      GridCell t = anyCell();
      for (PathOptions o : {kStraight, kDiagonal, kDiagonalNoCorner, kStraightNoCorner}) {
        std::vector<Node> a = fast.Find(grid, s, t, o);
        std::vector<Node> b = ReferencePathSearch().Find(grid, s, t, o);
        ASSERT_EQ(Cells(a), Cells(b)) << "round " << round << " change " << change;
        if (!a.empty()) {
          ++found;
          ASSERT_EQ(a.back().G, b.back().G);
        } else {
          ++blocked;
        }
      }
      for (int k = 0; k < 3; ++k) {
        GridCell c = anyCell();
        grid.SetWall(c.x, c.y, !grid.IsWall(c.x, c.y));
      }
    }
  }
  EXPECT_GT(found, 900);    // the mazes are not all blocked...
  EXPECT_GT(blocked, 300);  // ...nor all open
}

TEST(PathSearch, CellsOutsideTheGridGiveNoPath) {
  PathGrid grid({0, 0}, {3, 3});
  for (auto [s, t] : std::vector<std::pair<GridCell, GridCell>>{
           {{-1, 0}, {2, 2}}, {{0, 0}, {4, 0}}, {{0, 0}, {0, -1}}, {{9, 9}, {9, 9}}}) {
    EXPECT_TRUE(PathSearch().Find(grid, s, t, kDiagonal).empty());
    EXPECT_TRUE(ReferencePathSearch().Find(grid, s, t, kDiagonal).empty());
  }
  EXPECT_TRUE(PathSearch().Find(PathGrid(), {0, 0}, {0, 0}, kDiagonal).empty());
}

TEST(PathGrid, PointsBelongToTheCellWithTheNearestCentre) {
  struct {
    float x, y;
    GridCell cell;
  } cases[] = {
      {0.f, 0.f, {0, 0}},       {0.59f, -0.59f, {0, 0}}, {0.6f, 0.6f, {1, 1}},  // halfway: higher
      {-0.6f, -0.61f, {0, -1}}, {1.2f, 2.4f, {1, 2}},    {-3.6f, 7.19f, {-3, 6}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathGrid::CellOf(c.x, c.y), c.cell) << c.x << "," << c.y;
  }
  EXPECT_FLOAT_EQ(PathGrid::CenterX(-3), -3.6f);
}

TEST(PathGrid, TileBoundsGiveOneMoreRowAndColumn) {
  PathGrid grid = PathGrid::FromCellBounds({-2, -1}, {3, 4});
  EXPECT_EQ(grid.SizeX(), 6);
  EXPECT_EQ(grid.SizeY(), 6);
  EXPECT_TRUE(grid.Contains(3, 4));
  EXPECT_FALSE(grid.Contains(4, 4));
  EXPECT_TRUE(PathGrid::FromCellBounds({2, 2}, {1, 5}).Empty());
}

}  // namespace
