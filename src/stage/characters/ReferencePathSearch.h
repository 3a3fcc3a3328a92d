#pragma once

#include <vector>

#include "stage/characters/GridCell.h"
#include "stage/characters/Node.h"
#include "stage/characters/PathGrid.h"
#include "stage/characters/PathOptions.h"

namespace game {

// The walk's search in its plain form: a fresh node array per search and open and closed
// lists searched linearly. PathSearch must give the same paths; the tests and the
// benchmark hold the two against each other.
class ReferencePathSearch {
 public:
  std::vector<Node> Find(const PathGrid& grid, GridCell start, GridCell target,
                         PathOptions options);

 private:
  void OpenListAdd(int checkX, int checkY);
  Node& At(int x, int y) { return NodeArray[x - bottomLeft_.x][y - bottomLeft_.y]; }

  std::vector<std::vector<Node>> NodeArray;
  std::vector<Node*> OpenList;
  std::vector<Node*> ClosedList;
  Node* StartNode = nullptr;
  Node* TargetNode = nullptr;
  Node* CurNode = nullptr;
  GridCell bottomLeft_;
  GridCell topRight_;
  PathOptions options_;
};

}  // namespace game
