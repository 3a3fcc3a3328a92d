#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/Vector2.h"

namespace game {

// The floor of one stage as data: what the stage scene is built from. Positions are world
// units; an anchor of a fixture (a seat, a plate, a bench's standing point) is given
// relative to its fixture, as it becomes the fixture's child.
struct StageLayout {
  // The walk grid's cells are this wide, centred on multiples of it.
  static constexpr float kCellSize = 1.2f;

  // A look of a table or counter, or a background piece: its rectangle and whether it shows.
  struct Piece {
    engine::Vector2 position;
    engine::Vector2 size;
    bool shown = true;
  };
  // A seat or a pickup point, in use (active) or kept for later.
  struct Spot {
    engine::Vector2 position;
    bool active = true;
  };
  struct Wall {
    engine::Vector2 position;  // centre
    engine::Vector2 size;
  };
  struct TableLayout {
    engine::Vector2 position;
    // A closed table waits for a table upgrade.
    bool active = true;
    std::vector<Piece> imgs;
    std::vector<Spot> chairs;
    std::vector<engine::Vector2> tips;
    std::vector<engine::Vector2> orders;
    std::vector<engine::Vector2> directions;
    // The table's body as a wall while it is open; none when the size is zero.
    engine::Vector2 blocker;
  };
  struct DriveCounterLayout {
    engine::Vector2 position;
    std::vector<Piece> imgs;
    engine::Vector2 order;
    engine::Vector2 driveOrder;
    engine::Vector2 dispenseOrder;
    engine::Vector2 tip;
    engine::Vector2 pickup;
  };
  struct KitchenLayout {
    engine::Vector2 position;
    std::vector<Piece> imgs;
    std::vector<Spot> pickups;
    std::vector<engine::Vector2> plates;
    std::vector<engine::Vector2> expeditions;
  };
  struct BenchLayout {
    engine::Vector2 position;
    // Where the cook stands, relative to the bench.
    engine::Vector2 stand;
  };
  struct FurnitureLayout {
    std::string name;
    engine::Vector2 position;
  };
  // One menu station: its dish, bench slots and furniture, all in one group.
  struct StationLayout {
    int foodNum = 0;
    engine::Vector2 position;
    std::vector<BenchLayout> benches;
    std::vector<FurnitureLayout> furniture;
  };
  struct CameraLayout {
    // The view's half-height before it is fitted to the screen.
    float size = 9.6f;
    float y = 0;
    float clampMin = -9.6f;
    float clampMax = 1.2f;
    float fixedPosY = -4.8f;
    float orthoSize = 13;
  };

  // Where it was read from, for messages.
  std::string file;
  int location = 0;
  int stage = 0;
  bool driveThrough = false;
  // Walk grid corners, both inclusive, in cells.
  engine::Vector2Int gridMin;
  engine::Vector2Int gridMax;
  std::vector<Wall> walls;
  engine::Vector2 guestStart;
  engine::Vector2 guestExit;
  std::vector<TableLayout> tables;
  // Only on a drive-through stage, in place of the tables.
  std::optional<DriveCounterLayout> driveCounter;
  std::vector<KitchenLayout> kitchens;
  std::vector<StationLayout> stations;
  std::vector<engine::Vector2> serverSlots;
  std::vector<engine::Vector2> chefSlots;
  // Where the restaurant's main character stands.
  engine::Vector2 mainSpot;
  CameraLayout camera;

  // The grid cell whose centre is nearest the point (halfway goes to the higher cell).
  static engine::Vector2Int CellOf(engine::Vector2 p) {
    return {static_cast<int>(std::floor((p.x + kCellSize / 2) / kCellSize)),
            static_cast<int>(std::floor((p.y + kCellSize / 2) / kCellSize))};
  }
  bool OnGrid(engine::Vector2 p) const {
    engine::Vector2Int c = CellOf(p);
    return c.x >= gridMin.x && c.x <= gridMax.x && c.y >= gridMin.y && c.y <= gridMax.y;
  }
};

}  // namespace game
