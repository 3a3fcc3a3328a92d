#pragma once

#include <string>
#include <vector>

#include "stage/characters/GridCell.h"
#include "stage/characters/Node.h"
#include "stage/characters/PathGrid.h"

namespace pathtest {

// A grid drawn as text, top row first: '#' wall, 'S' start, 'T' target, 'X' a target on a
// wall, 'W' a start on a wall, 'B' start and target in one cell, anything else open. The
// bottom-left character is cell (0, 0).
struct Maze {
  game::PathGrid grid;
  game::GridCell start;
  game::GridCell target;
};

inline Maze Parse(const std::vector<std::string>& rows) {
  Maze m;
  int height = static_cast<int>(rows.size());
  int width = static_cast<int>(rows.front().size());
  m.grid = game::PathGrid({0, 0}, {width - 1, height - 1});
  for (int r = 0; r < height; ++r) {
    for (int x = 0; x < width; ++x) {
      char c = rows[static_cast<size_t>(r)][static_cast<size_t>(x)];
      int y = height - 1 - r;
      if (c == '#' || c == 'X' || c == 'W') m.grid.SetWall(x, y, true);
      if (c == 'S' || c == 'W' || c == 'B') m.start = {x, y};
      if (c == 'T' || c == 'X' || c == 'B') m.target = {x, y};
    }
  }
  return m;
}

// The maze with the path's cells drawn as '*' (start and target keep their letters).
inline std::vector<std::string> Draw(const std::vector<std::string>& rows,
                                     const std::vector<game::Node>& path) {
  std::vector<std::string> out = rows;
  int height = static_cast<int>(rows.size());
  for (const game::Node& n : path) {
    char& c = out[static_cast<size_t>(height - 1 - n.y)][static_cast<size_t>(n.x)];
    if (c == '.') c = '*';
  }
  return out;
}

inline std::string Cells(const std::vector<game::Node>& path) {
  std::string s;
  for (const game::Node& n : path) {
    if (!s.empty()) s += ' ';
    s += std::to_string(n.x) + ',' + std::to_string(n.y);
  }
  return s;
}

}  // namespace pathtest
