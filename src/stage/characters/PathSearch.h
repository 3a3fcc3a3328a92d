#pragma once

#include <cstdint>
#include <vector>

#include "stage/characters/GridCell.h"
#include "stage/characters/Node.h"
#include "stage/characters/PathGrid.h"
#include "stage/characters/PathOptions.h"

namespace game {

// The A* search of the walk: costs 10 straight and 14 diagonal, a Manhattan estimate ×10, and
// its own pick rule and neighbour order, which fix which of several equal paths a figure
// takes. It gives exactly the paths of ReferencePathSearch (the plain-list form, kept for the
// tests and the benchmark); list membership is kept in per-cell counters instead of being
// searched for. That order makes a search that finds nothing scan its open list for every
// cell it can reach, so the grid's regions answer such a search before it starts.
class PathSearch {
 public:
  // The path from start to target, both included, start first; empty when there is none or
  // when either cell lies outside the grid. The target cell is always enterable.
  std::vector<Node> Find(const PathGrid& grid, GridCell start, GridCell target,
                         PathOptions options);

 private:
  // False only when no path can exist: the start's region (or, from a wall, the regions its
  // first steps lead to) is none of those the target is entered from.
  static bool CanReach(const PathGrid& grid, GridCell start, GridCell target, PathOptions options);

  Node* At(int x, int y) {
    return &nodes_[static_cast<size_t>(x - bottomLeft_.x) * static_cast<size_t>(sizeY_) +
                   static_cast<size_t>(y - bottomLeft_.y)];
  }
  size_t IndexOf(const Node* n) const { return static_cast<size_t>(n - nodes_.data()); }
  void OpenListAdd(int checkX, int checkY);

  std::vector<Node> nodes_;
  std::vector<std::int32_t> openCount_;  // how often each node stands in the open list
  std::vector<std::uint8_t> closed_;
  std::vector<Node*> open_;
  GridCell bottomLeft_;
  GridCell topRight_;
  int sizeY_ = 0;
  PathOptions options_;
  Node* cur_ = nullptr;
  Node* target_ = nullptr;
};

}  // namespace game
