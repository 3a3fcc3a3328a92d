#include "stage/characters/PathSearch.h"

#include <algorithm>
#include <cstdlib>

namespace game {

bool PathSearch::CanReach(const PathGrid& grid, GridCell start, GridCell target,
                          PathOptions options) {
  if (start == target) return true;
  // The target is always enterable, and any step into it, straight or diagonal, comes from
  // or past an open cell straight beside it: those cells' regions lead to it.
  int entries[4] = {};
  int count = 0;
  if (int own = grid.Region(target.x, target.y); own != 0) {
    entries[count++] = own;
  } else {
    const GridCell beside[4] = {{target.x, target.y + 1},
                                {target.x, target.y - 1},
                                {target.x - 1, target.y},
                                {target.x + 1, target.y}};
    for (GridCell c : beside) {
      if (int r = grid.Region(c.x, c.y); r != 0) entries[count++] = r;
    }
  }
  auto leadsIn = [&](int region) {
    return std::find(entries, entries + count, region) != entries + count;
  };
  if (int own = grid.Region(start.x, start.y); own != 0) return leadsIn(own);

  // From a wall cell the search takes its first steps by the same rules as every other step,
  // with the target counting as open.
  auto wall = [&](int x, int y) { return !(x == target.x && y == target.y) && grid.IsWall(x, y); };
  auto stepTo = [&](int x, int y) {
    if (!grid.Contains(x, y) || wall(x, y)) return false;
    const bool sideA = wall(start.x, y);
    const bool sideB = wall(x, start.y);
    if (options.allowDiagonal && sideA && sideB) return false;
    if (options.dontCrossCorner && (sideA || sideB)) return false;
    return (x == target.x && y == target.y) || leadsIn(grid.Region(x, y));
  };
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      if (dx != 0 && dy != 0 && !options.allowDiagonal) continue;
      if (stepTo(start.x + dx, start.y + dy)) return true;
    }
  }
  return false;
}

std::vector<Node> PathSearch::Find(const PathGrid& grid, GridCell start, GridCell target,
                                   PathOptions options) {
  if (!grid.Contains(start) || !grid.Contains(target)) return {};
  if (!CanReach(grid, start, target, options)) return {};
  options_ = options;
  bottomLeft_ = grid.BottomLeft();
  topRight_ = grid.TopRight();
  sizeY_ = grid.SizeY();
  const size_t count = static_cast<size_t>(grid.SizeX()) * static_cast<size_t>(sizeY_);
  nodes_.clear();
  nodes_.reserve(count);
  for (int i = 0; i < grid.SizeX(); ++i) {
    for (int j = 0; j < sizeY_; ++j) {
      int x = bottomLeft_.x + i;
      int y = bottomLeft_.y + j;
      nodes_.emplace_back(grid.IsWall(x, y), x, y);
    }
  }
  openCount_.assign(count, 0);
  closed_.assign(count, 0);
  open_.clear();

  Node* startNode = At(start.x, start.y);
  target_ = At(target.x, target.y);
  target_->isWall = false;
  open_.push_back(startNode);
  ++openCount_[IndexOf(startNode)];

  while (!open_.empty()) {
    // Not a total order: a later entry wins only with F not above and H strictly below the
    // pick so far, so the list order decides between equal candidates.
    cur_ = open_[0];
    for (size_t k = 1; k < open_.size(); ++k) {
      Node* n = open_[k];
      if (n->F() <= cur_->F() && n->H < cur_->H) cur_ = n;
    }
    open_.erase(std::find(open_.begin(), open_.end(), cur_));
    --openCount_[IndexOf(cur_)];
    closed_[IndexOf(cur_)] = 1;

    if (cur_ == target_) {
      std::vector<Node> path;
      for (Node* n = target_; n != startNode; n = n->ParentNode) path.push_back(*n);
      path.push_back(*startNode);
      std::reverse(path.begin(), path.end());
      for (Node& n : path) n.ParentNode = nullptr;
      return path;
    }

    const int x = cur_->x;
    const int y = cur_->y;
    if (options_.allowDiagonal) {
      OpenListAdd(x + 1, y + 1);
      OpenListAdd(x + 1, y - 1);
      OpenListAdd(x - 1, y - 1);
      OpenListAdd(x - 1, y + 1);
    }
    OpenListAdd(x, y + 1);
    OpenListAdd(x, y - 1);
    OpenListAdd(x - 1, y);
    OpenListAdd(x + 1, y);
  }
  return {};
}

void PathSearch::OpenListAdd(int checkX, int checkY) {
  if (checkX < bottomLeft_.x || checkX > topRight_.x || checkY < bottomLeft_.y ||
      checkY > topRight_.y) {
    return;
  }
  Node* n = At(checkX, checkY);
  const size_t index = IndexOf(n);
  if (n->isWall || closed_[index] != 0) return;
  const bool sideA = At(cur_->x, checkY)->isWall;
  const bool sideB = At(checkX, cur_->y)->isWall;
  if (options_.allowDiagonal && sideA && sideB) return;
  if (options_.dontCrossCorner && (sideA || sideB)) return;

  const bool straight = checkX == cur_->x || checkY == cur_->y;
  const int cost = cur_->G + (straight ? 10 : 14);
  if (cost < n->G || openCount_[index] == 0) {
    n->G = cost;
    n->H = (std::abs(n->x - target_->x) + std::abs(n->y - target_->y)) * 10;
    n->ParentNode = cur_;
    // Appended even when already listed: the pick rule sees the duplicate.
    open_.push_back(n);
    ++openCount_[index];
  }
}

}  // namespace game
