#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "stage/characters/GridCell.h"

namespace game {

// The floor's walk grid: an inclusive rectangle of cells and which of them are walls. Cell
// (x, y) is centred on the world point (1.2 x, 1.2 y).
class PathGrid {
 public:
  using WallTest = std::function<bool(int x, int y)>;

  static constexpr float kCellSize = 1.2f;
  static constexpr float kOrigin = -0.6f;

  PathGrid() = default;
  // Both corners inclusive; a corner beyond the other gives an empty grid.
  PathGrid(GridCell bottomLeft, GridCell topRight) { Resize(bottomLeft, topRight); }

  // From a tile map's cell bounds (minimum inclusive, maximum exclusive). The grid keeps the
  // maximum row and column too, one more than the bounds: the floors are laid out for that.
  static PathGrid FromCellBounds(GridCell min, GridCell maxExclusive) {
    return PathGrid(min, maxExclusive);
  }

  void Resize(GridCell bottomLeft, GridCell topRight) {
    bottomLeft_ = bottomLeft;
    topRight_ = topRight;
    sizeX_ = topRight.x >= bottomLeft.x ? topRight.x - bottomLeft.x + 1 : 0;
    sizeY_ = topRight.y >= bottomLeft.y ? topRight.y - bottomLeft.y + 1 : 0;
    if (sizeX_ == 0 || sizeY_ == 0) sizeX_ = sizeY_ = 0;
    walls_.assign(static_cast<size_t>(sizeX_) * static_cast<size_t>(sizeY_), 0);
  }

  // One test per cell, columns first, as the floor's collider query expects.
  void BakeWalls(const WallTest& isWall) {
    for (int i = 0; i < sizeX_; ++i) {
      for (int j = 0; j < sizeY_; ++j) {
        walls_[Index(i, j)] = isWall(bottomLeft_.x + i, bottomLeft_.y + j) ? 1 : 0;
      }
    }
  }

  GridCell BottomLeft() const { return bottomLeft_; }
  GridCell TopRight() const { return topRight_; }
  int SizeX() const { return sizeX_; }
  int SizeY() const { return sizeY_; }
  bool Empty() const { return sizeX_ == 0; }

  bool Contains(int x, int y) const {
    return sizeX_ > 0 && x >= bottomLeft_.x && x <= topRight_.x && y >= bottomLeft_.y &&
           y <= topRight_.y;
  }
  bool Contains(GridCell c) const { return Contains(c.x, c.y); }

  // Cells outside the grid read as open; the search never steps there.
  bool IsWall(int x, int y) const {
    return Contains(x, y) && walls_[Index(x - bottomLeft_.x, y - bottomLeft_.y)] != 0;
  }
  void SetWall(int x, int y, bool wall) {
    if (Contains(x, y)) walls_[Index(x - bottomLeft_.x, y - bottomLeft_.y)] = wall ? 1 : 0;
  }

  // The cell with the nearest centre; a point exactly halfway goes to the higher cell.
  static GridCell CellOf(float px, float py) {
    return {static_cast<int>(std::floor((px - kOrigin) / kCellSize)),
            static_cast<int>(std::floor((py - kOrigin) / kCellSize))};
  }
  static float CenterX(int x) { return kCellSize * static_cast<float>(x); }
  static float CenterY(int y) { return kCellSize * static_cast<float>(y); }

 private:
  size_t Index(int i, int j) const {
    return static_cast<size_t>(i) * static_cast<size_t>(sizeY_) + static_cast<size_t>(j);
  }

  GridCell bottomLeft_;
  GridCell topRight_{-1, -1};
  int sizeX_ = 0;
  int sizeY_ = 0;
  std::vector<std::uint8_t> walls_;
};

}  // namespace game
