/*
 * Stores the filled cells as a set and converts between cells and world points by way of the
 * object's transform and the cell size. Bounds are worked out from the set on request, so edits
 * have nothing else to keep up to date.
 */
#include "engine/Tilemap.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"

namespace engine {

void Tilemap::SetTile(Vector2Int cell, bool present) {
  if (present) {
    tiles_.insert(cell);
  } else {
    tiles_.erase(cell);
  }
}

void Tilemap::FillBox(Vector2Int min, Vector2Int max) {
  for (int x = min.x; x < max.x; ++x) {
    for (int y = min.y; y < max.y; ++y) tiles_.insert({x, y});
  }
}

Tilemap::Bounds Tilemap::CellBounds() const {
  if (tiles_.empty()) return {};
  Bounds b{{tiles_.begin()->x, tiles_.begin()->y}, {tiles_.begin()->x, tiles_.begin()->y}};
  for (const Vector2Int& c : tiles_) {
    b.min = {std::min(b.min.x, c.x), std::min(b.min.y, c.y)};
    b.max = {std::max(b.max.x, c.x), std::max(b.max.y, c.y)};
  }
  // The largest filled cell becomes an exclusive edge: a lone tile at (2, 3) gives min (2, 3) and
  // max (3, 4).
  b.max = {b.max.x + 1, b.max.y + 1};
  return b;
}

Vector2Int Tilemap::WorldToCell(Vector3 world) const {
  Vector3 local = GetTransform().InverseTransformPoint(world);
  // A zero cell size maps to index 0 on that axis instead of dividing by zero.
  float cx = cellSize_.x != 0 ? local.x / cellSize_.x : 0;
  float cy = cellSize_.y != 0 ? local.y / cellSize_.y : 0;
  // Floor, not a plain cast, which would put -0.5 in cell 0 instead of -1.
  return {static_cast<int>(std::floor(cx)), static_cast<int>(std::floor(cy))};
}

Vector3 Tilemap::CellToWorld(Vector2Int cell) const {
  return GetTransform().TransformPoint(
      {static_cast<float>(cell.x) * cellSize_.x, static_cast<float>(cell.y) * cellSize_.y, 0});
}

Vector3 Tilemap::GetCellCenterWorld(Vector2Int cell) const {
  return GetTransform().TransformPoint({(static_cast<float>(cell.x) + 0.5f) * cellSize_.x,
                                        (static_cast<float>(cell.y) + 0.5f) * cellSize_.y, 0});
}

Tilemap* Tilemap::FindByName(std::string_view objectName) {
  World* world = World::CurrentOrNull();
  GameObject* go = world ? world->Find(objectName) : nullptr;
  return go ? go->GetComponent<Tilemap>() : nullptr;
}

}  // namespace engine
