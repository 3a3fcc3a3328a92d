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
    regionsStale_ = true;
  }

  // One test per cell, columns first, as the floor's collider query expects.
  void BakeWalls(const WallTest& isWall) {
    for (int i = 0; i < sizeX_; ++i) {
      for (int j = 0; j < sizeY_; ++j) {
        walls_[Index(i, j)] = isWall(bottomLeft_.x + i, bottomLeft_.y + j) ? 1 : 0;
      }
    }
    regionsStale_ = true;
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
    if (!Contains(x, y)) return;
    std::uint8_t& cell = walls_[Index(x - bottomLeft_.x, y - bottomLeft_.y)];
    if ((cell != 0) == wall) return;
    cell = wall ? 1 : 0;
    regionsStale_ = true;
  }

  // The open cells fall into regions that reach each other by straight steps; a diagonal
  // step always passes an open cell beside it, so it joins no two regions. The number of
  // the cell's region, 0 for a wall or a cell off the grid. Worked out again on the first
  // question after the walls changed, and kept with them (copies included).
  int Region(int x, int y) const {
    if (!Contains(x, y) || IsWall(x, y)) return 0;
    if (regionsStale_) LabelRegions();
    return regions_[Index(x - bottomLeft_.x, y - bottomLeft_.y)];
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

  // A flood fill from each open cell not yet reached.
  void LabelRegions() const {
    regions_.assign(walls_.size(), 0);
    std::vector<size_t> pending;
    std::int32_t next = 0;
    const size_t rows = static_cast<size_t>(sizeY_);
    for (size_t first = 0; first < walls_.size(); ++first) {
      if (walls_[first] != 0 || regions_[first] != 0) continue;
      regions_[first] = ++next;
      pending.push_back(first);
      while (!pending.empty()) {
        const size_t at = pending.back();
        pending.pop_back();
        const size_t i = at / rows;
        const size_t j = at % rows;
        auto reach = [&](size_t cell) {
          if (walls_[cell] == 0 && regions_[cell] == 0) {
            regions_[cell] = next;
            pending.push_back(cell);
          }
        };
        if (i > 0) reach(at - rows);
        if (i + 1 < static_cast<size_t>(sizeX_)) reach(at + rows);
        if (j > 0) reach(at - 1);
        if (j + 1 < rows) reach(at + 1);
      }
    }
    regionsStale_ = false;
  }

  GridCell bottomLeft_;
  GridCell topRight_{-1, -1};
  int sizeX_ = 0;
  int sizeY_ = 0;
  std::vector<std::uint8_t> walls_;
  // Derived from the walls when first asked for; the grid is used on the main thread only.
  mutable std::vector<std::int32_t> regions_;
  mutable bool regionsStale_ = true;
};

}  // namespace game
