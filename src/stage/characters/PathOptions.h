#pragma once

namespace game {

// How a figure may step on the grid (settings of its template).
struct PathOptions {
  // Diagonal steps (cost 14) besides the straight ones (cost 10).
  bool allowDiagonal = false;
  // No step may pass next to a wall cell; from a wall cell no straight step is possible.
  bool dontCrossCorner = false;
};

}  // namespace game
