#pragma once

#include <set>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Vector2.h"

namespace engine {

// A grid of cells on its object's plane, each holding a tile or not. Cell (x, y) covers
// [x, x + 1) × [y, y + 1) cell sizes from the object's local origin.
class Tilemap : public Behaviour {
 public:
  // Cells from Min (inclusive) to Max (exclusive), the smallest box around every tile.
  struct Bounds {
    Vector2Int min;
    Vector2Int max;
    Vector2Int Size() const { return {max.x - min.x, max.y - min.y}; }
    bool Contains(Vector2Int c) const {
      return c.x >= min.x && c.x < max.x && c.y >= min.y && c.y < max.y;
    }
    bool operator==(const Bounds&) const = default;
  };

  Vector2 CellSize() const { return cellSize_; }
  void SetCellSize(Vector2 size) { cellSize_ = size; }

  void SetTile(Vector2Int cell, bool present = true);
  // Fills every cell of [min, max).
  void FillBox(Vector2Int min, Vector2Int max);
  bool HasTile(Vector2Int cell) const { return tiles_.count(cell) > 0; }
  void ClearAllTiles() { tiles_.clear(); }
  int TileCount() const { return static_cast<int>(tiles_.size()); }
  // Empty (min = max = 0) without tiles.
  Bounds CellBounds() const;

  Vector2Int WorldToCell(Vector3 world) const;
  Vector3 CellToWorld(Vector2Int cell) const;
  Vector3 GetCellCenterWorld(Vector2Int cell) const;

  // The tile map on the first active object of the current world with that name.
  static Tilemap* FindByName(std::string_view objectName);

 private:
  Vector2 cellSize_{1, 1};
  std::set<Vector2Int> tiles_;
};

}  // namespace engine
