#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Tilemap.h"
#include "stage/CharUpData.h"
#include "stage/characters/Character_State.h"
#include "stage/characters/GridCell.h"
#include "stage/characters/IAction.h"
#include "stage/characters/Node.h"
#include "stage/characters/PathGrid.h"
#include "stage/characters/PathSearch.h"

namespace game {

class Character;

// A figure's walk, and the walk action of its queue: turns a target object into a path of
// grid cells (A*) and moves the figure from cell centre to cell centre at its move speed.
class TargetMove : public engine::Behaviour, public IAction {
 public:
  // One queued walk: where to, and the state the figure takes while walking there.
  struct PendingWalk {
    engine::Ref<engine::GameObject> target;
    Character_State state = Character_State::move;
  };

  engine::Ref<engine::Animator> char_ani;
  std::deque<PendingWalk> targets;
  float moveSpeed = 0;  // world units a second
  // The node the walk moves; the figure's own root when not set.
  engine::Ref<engine::Transform> objectToMove;
  Character_State state = Character_State::move;
  engine::Ref<Character> character;
  GridCell bottomLeft;
  GridCell topRight{-1, -1};
  GridCell startPos;
  GridCell targetPos;
  std::vector<Node> FinalNodeList;  // start cell first; empty when no path was found
  bool allowDiagonal = false;
  bool dontCrossCorner = false;
  int sizeX = 0;
  int sizeY = 0;
  engine::Ref<engine::GameObject> target;     // the latest walk's target
  engine::Ref<engine::Tilemap> tilemap;       // the floor's "Col" layer
  engine::Ref<engine::Tilemap> specialTiles;  // "spTilemap", when the floor has one
  std::shared_ptr<CharUpData> cUpData;

  // What ActionStart stores: the target anchor's object joins the walks, with its state.
  void SetPurpose(engine::Transform* targetAnchor, Character_State walkState);

  engine::Routine Execute() override;

  // The grid's extent from the floor's "Col" cell bounds (minimum inclusive, maximum
  // exclusive); SetCellBounds is the same for a floor given by hand.
  void World_Walkable_bake();
  void SetCellBounds(GridCell min, GridCell maxExclusive);
  // Which cells are walls, asked for every cell at every search. By default a cell is a
  // wall when a collider on the layer "bg" overlaps 0.4 around its centre; those walls are
  // kept, for all figures of the floor at once, until a "bg" collider appears, goes, moves
  // or changes shape.
  void SetWallTest(PathGrid::WallTest test) { wallTest_ = std::move(test); }
  static bool IsFloorWall(int x, int y);

  void SetTarget(engine::GameObject* walkTarget);
  void PathFinding();
  engine::Routine MoveObjectAlongPath();
  void SetCharacterIdle();
  void CheckCurrentLayer();

  // Texts of the warnings a walk that cannot start logs.
  static constexpr const char* kNoPath = "경로를 찾을 수 없습니다.";

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Transform& Moved();
  Character* Figure();

  // What the floor's wall test depends on, per live "bg" collider.
  struct ColliderKey {
    std::uint64_t sequence = 0;
    float shape[10] = {};
    friend bool operator==(const ColliderKey&, const ColliderKey&) = default;
  };
  static std::vector<ColliderKey> FloorColliders();
  // The floor's walls for this grid, tested afresh only when the colliders changed; kept
  // for every figure of the floor, with their regions, and read in place.
  const PathGrid& TakeFloorWalls();

  PathGrid grid_;
  PathSearch search_;
  PathGrid::WallTest wallTest_;
};

}  // namespace game
