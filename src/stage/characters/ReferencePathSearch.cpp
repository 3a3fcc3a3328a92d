#include "stage/characters/ReferencePathSearch.h"

#include <algorithm>
#include <cstdlib>

namespace game {

namespace {

bool Holds(const std::vector<Node*>& list, const Node* n) {
  return std::find(list.begin(), list.end(), n) != list.end();
}

}  // namespace

std::vector<Node> ReferencePathSearch::Find(const PathGrid& grid, GridCell start, GridCell target,
                                            PathOptions options) {
  if (!grid.Contains(start) || !grid.Contains(target)) return {};
  options_ = options;
  bottomLeft_ = grid.BottomLeft();
  topRight_ = grid.TopRight();
  NodeArray.assign(static_cast<size_t>(grid.SizeX()), {});
  for (int i = 0; i < grid.SizeX(); ++i) {
    for (int j = 0; j < grid.SizeY(); ++j) {
      int x = bottomLeft_.x + i;
      int y = bottomLeft_.y + j;
      NodeArray[static_cast<size_t>(i)].emplace_back(grid.IsWall(x, y), x, y);
    }
  }
  StartNode = &At(start.x, start.y);
  TargetNode = &At(target.x, target.y);
  TargetNode->isWall = false;
  OpenList = {StartNode};
  ClosedList.clear();

  while (!OpenList.empty()) {
    CurNode = OpenList[0];
    for (size_t i = 1; i < OpenList.size(); ++i) {
      if (OpenList[i]->F() <= CurNode->F() && OpenList[i]->H < CurNode->H) CurNode = OpenList[i];
    }
    OpenList.erase(std::find(OpenList.begin(), OpenList.end(), CurNode));
    ClosedList.push_back(CurNode);

    if (CurNode == TargetNode) {
      std::vector<Node> path;
      Node* n = TargetNode;
      while (n != StartNode) {
        path.push_back(*n);
        n = n->ParentNode;
      }
      path.push_back(*StartNode);
      std::reverse(path.begin(), path.end());
      for (Node& p : path) p.ParentNode = nullptr;
      return path;
    }

    if (options_.allowDiagonal) {
      OpenListAdd(CurNode->x + 1, CurNode->y + 1);
      OpenListAdd(CurNode->x + 1, CurNode->y - 1);
      OpenListAdd(CurNode->x - 1, CurNode->y - 1);
      OpenListAdd(CurNode->x - 1, CurNode->y + 1);
    }
    OpenListAdd(CurNode->x, CurNode->y + 1);
    OpenListAdd(CurNode->x, CurNode->y - 1);
    OpenListAdd(CurNode->x - 1, CurNode->y);
    OpenListAdd(CurNode->x + 1, CurNode->y);
  }
  return {};
}

void ReferencePathSearch::OpenListAdd(int checkX, int checkY) {
  if (checkX < bottomLeft_.x || checkX > topRight_.x || checkY < bottomLeft_.y ||
      checkY > topRight_.y) {
    return;
  }
  Node& n = At(checkX, checkY);
  if (n.isWall || Holds(ClosedList, &n)) return;
  if (options_.allowDiagonal && At(CurNode->x, checkY).isWall && At(checkX, CurNode->y).isWall) {
    return;
  }
  if (options_.dontCrossCorner &&
      (At(CurNode->x, checkY).isWall || At(checkX, CurNode->y).isWall)) {
    return;
  }
  int cost = CurNode->G + (CurNode->x == checkX || CurNode->y == checkY ? 10 : 14);
  if (cost < n.G || !Holds(OpenList, &n)) {
    n.G = cost;
    n.H = (std::abs(n.x - TargetNode->x) + std::abs(n.y - TargetNode->y)) * 10;
    n.ParentNode = CurNode;
    OpenList.push_back(&n);
  }
}

}  // namespace game
