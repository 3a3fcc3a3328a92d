#pragma once

namespace game {

// Integer coordinates of a cell of the walk grid.
struct GridCell {
  int x = 0;
  int y = 0;

  friend bool operator==(const GridCell&, const GridCell&) = default;
};

}  // namespace game
