#pragma once

#include <cstddef>
#include <functional>

namespace game {

// One grid cell during a path search. Nodes of different searches are compared by their
// coordinates (the boat registry holds nodes of earlier searches), never by identity.
class Node {
 public:
  Node() = default;
  Node(bool isWall_, int x_, int y_) : isWall(isWall_), x(x_), y(y_) {}

  bool isWall = false;
  // Predecessor on the best path found so far. It points into the grid of the search that
  // made it, so it is cleared on the nodes handed out as a path: that grid goes with the
  // next search.
  Node* ParentNode = nullptr;
  int x = 0;
  int y = 0;
  int G = 0;
  int H = 0;

  int F() const { return G + H; }

  friend bool operator==(const Node& a, const Node& b) { return a.x == b.x && a.y == b.y; }
};

}  // namespace game

template <>
struct std::hash<game::Node> {
  std::size_t operator()(const game::Node& n) const noexcept {
    return static_cast<std::size_t>(n.x ^ n.y);
  }
};
