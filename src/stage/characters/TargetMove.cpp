#include "stage/characters/TargetMove.h"

#include <cmath>

#include "engine/BoxCollider2D.h"
#include "engine/CircleCollider2D.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "stage/StageManager.h"
#include "stage/characters/Character.h"

namespace game {

namespace {

constexpr float kArrivalSlack = 1e-4f;

}  // namespace

void TargetMove::Awake() {
  Figure();
  char_ani = GetComponentInChildren<engine::Animator>(true);
}

void TargetMove::Start() {
  Character* figure = Figure();
  if (!char_ani) char_ani = GetComponentInChildren<engine::Animator>(true);
  if (!tilemap) tilemap = engine::Tilemap::FindByName("Col");
  if (!specialTiles && GetWorld().Find("spTilemap") != nullptr) {
    specialTiles = engine::Tilemap::FindByName("spTilemap");
  }
  World_Walkable_bake();
  if (figure != nullptr) cUpData = figure->GetUpgradeData();
}

bool TargetMove::IsFloorWall(int x, int y) {
  static const engine::LayerMask bg = engine::LayerMask::GetMask({"bg"});
  return engine::Physics2D::OverlapCircle({PathGrid::CenterX(x), PathGrid::CenterY(y)}, 0.4f, bg) !=
         nullptr;
}

Character* TargetMove::Figure() {
  if (!character) {
    for (Character* c : GetComponents<Character>()) {
      if (c->Enabled()) {
        character = c;
        break;
      }
    }
  }
  return character.Get();
}

engine::Transform& TargetMove::Moved() {
  if (engine::Transform* t = objectToMove.Get()) return *t;
  return GetTransform();
}

void TargetMove::SetPurpose(engine::Transform* targetAnchor, Character_State walkState) {
  engine::GameObject* go = targetAnchor != nullptr ? &targetAnchor->GetGameObject() : nullptr;
  targets.push_back({engine::Ref<engine::GameObject>(go), walkState});
  state = walkState;
}

void TargetMove::World_Walkable_bake() {
  // Without a "Col" layer a floor set by hand (SetCellBounds) stands.
  engine::Tilemap* col = tilemap.Get();
  if (col == nullptr) return;
  engine::Tilemap::Bounds b = col->CellBounds();
  SetCellBounds({b.min.x, b.min.y}, {b.max.x, b.max.y});
}

void TargetMove::SetCellBounds(GridCell min, GridCell maxExclusive) {
  grid_ = PathGrid::FromCellBounds(min, maxExclusive);
  bottomLeft = grid_.BottomLeft();
  topRight = grid_.TopRight();
  sizeX = grid_.SizeX();
  sizeY = grid_.SizeY();
}

std::vector<TargetMove::ColliderKey> TargetMove::FloorColliders() {
  std::vector<ColliderKey> keys;
  engine::World* world = engine::World::CurrentOrNull();
  if (world == nullptr) return keys;
  for (engine::Collider2D* c :
       world->Extension<engine::ComponentRegistry<engine::Collider2D>>().Items()) {
    if (c->GetGameObject().Layer() != "bg") continue;
    const engine::Transform& t = c->GetTransform();
    engine::Vector3 p = t.Position();
    engine::Vector3 s = t.LossyScale();
    engine::Vector2 size;
    float radius = 0;
    if (auto* box = dynamic_cast<engine::BoxCollider2D*>(c)) size = box->Size();
    if (auto* circle = dynamic_cast<engine::CircleCollider2D*>(c)) radius = circle->Radius();
    keys.push_back(
        {c->Sequence(),
         {p.x, p.y, s.x, s.y, t.Rotation(), c->Offset().x, c->Offset().y, size.x, size.y, radius}});
  }
  return keys;
}

// One overlap test per cell is the bulk of a search on a full floor, and every figure of
// the floor would repeat it; the walls only change when the "bg" colliders do (a table
// opened or closed). One floor is open at a time, so one set of walls is kept. While no
// collider of the world changed, not even the keys are read again (their reading of the
// positions is what lets a move count as a change).
const PathGrid& TargetMove::TakeFloorWalls() {
  struct Kept {
    std::uint64_t world = 0;
    std::uint64_t revision = 0;
    GridCell bottomLeft;
    GridCell topRight{-1, -1};
    std::vector<ColliderKey> keys;
    PathGrid grid;
  };
  static Kept kept;
  const std::uint64_t world = GetWorld().Id();
  const std::uint64_t revision = engine::Collider2D::Revision(GetWorld());
  const bool sameGrid =
      kept.world == world && kept.bottomLeft == bottomLeft && kept.topRight == topRight;
  if (sameGrid && kept.revision == revision) return kept.grid;
  std::vector<ColliderKey> keys = FloorColliders();
  kept.revision = revision;
  if (!sameGrid || kept.keys != keys) {
    kept.grid = PathGrid(bottomLeft, topRight);
    kept.grid.BakeWalls(&TargetMove::IsFloorWall);
    kept.world = world;
    kept.bottomLeft = bottomLeft;
    kept.topRight = topRight;
    kept.keys = std::move(keys);
  }
  return kept.grid;
}

void TargetMove::SetTarget(engine::GameObject* walkTarget) {
  engine::Vector3 from = Moved().Position();
  startPos = PathGrid::CellOf(from.x, from.y);
  if (walkTarget != nullptr) {
    engine::Vector3 to = walkTarget->GetTransform().Position();
    targetPos = PathGrid::CellOf(to.x, to.y);
  }
}

void TargetMove::PathFinding() {
  FinalNodeList.clear();
  // A walk that could never arrive is refused like one without a path.
  if (!(moveSpeed > 0)) {
    engine::Log::Warning("Walk of '{}' not started: move speed {} is not positive", Name(),
                         moveSpeed);
    return;
  }
  if (!grid_.Contains(startPos) || !grid_.Contains(targetPos)) {
    engine::Log::Warning("Walk of '{}' not started: cell ({}, {}) or ({}, {}) is off the grid",
                         Name(), startPos.x, startPos.y, targetPos.x, targetPos.y);
    return;
  }
  const PathGrid* walls = &grid_;
  if (wallTest_) {
    grid_.BakeWalls(wallTest_);
  } else {
    walls = &TakeFloorWalls();
  }
  FinalNodeList =
      search_.Find(*walls, startPos, targetPos, PathOptions{allowDiagonal, dontCrossCorner});
  if (FinalNodeList.empty()) engine::Log::Warning("{}", kNoPath);
}

engine::Routine TargetMove::Execute() {
  if (!char_ani) char_ani = GetComponentInChildren<engine::Animator>(true);
  Character* figure = Figure();
  PendingWalk next;
  if (!targets.empty()) {
    next = targets.front();
    targets.pop_front();
  }
  if (figure != nullptr) figure->state = next.state;
  state = next.state;
  engine::GameObject* to = next.target.Get();
  if (to != nullptr && to != target.Get()) {
    target = to;
    SetTarget(to);
    PathFinding();
    co_await MoveObjectAlongPath();
    co_return;
  }
  // The same target again (or one that is gone): nothing to search, the figure stays.
  SetCharacterIdle();
  co_await engine::NextFrame{};
}

engine::Routine TargetMove::MoveObjectAlongPath() {
  Character* figure = Figure();
  const bool boat = figure != nullptr && figure->IsBoat();
  // The list is copied: the figure may be sent on while this walk still runs.
  const std::vector<Node> path = FinalNodeList;
  engine::Transform& moved = Moved();
  if (!boat && figure != nullptr &&
      (figure->state == Character_State::move || figure->state == Character_State::trans ||
       figure->state == Character_State::idleMove)) {
    // The first step waits for the walk animation, so that no figure slides standing.
    engine::Ref<engine::Animator> ani = char_ani;
    auto walking = [ani] {
      engine::Animator* a = ani.Get();
      if (a == nullptr) return true;
      return a->IsInState("walk") || a->IsInState("balloon");
    };
    if (!walking()) co_await engine::WaitUntil(walking);
  }
  for (const Node& node : path) {
    if (boat) {
      if (StageManager* stage = StageManager::CheckInstance()) {
        while (stage->IsDriverAheadInPath(node, path, figure)) {
          co_await engine::WaitForSeconds(0.5);
        }
        while (!stage->UpdateDriverPosition(figure, node)) {
          co_await engine::WaitForSeconds(0.5);
        }
      }
    }
    const float tx = PathGrid::CenterX(node.x);
    const float ty = PathGrid::CenterY(node.y);
    for (;;) {
      engine::Vector3 p = moved.Position();
      const float dx = tx - p.x;
      const float dy = ty - p.y;
      const float dist = std::sqrt(dx * dx + dy * dy);
      if (!(dist > 0)) break;
      const float step = moveSpeed * static_cast<float>(GetWorld().GetClock().DeltaTime());
      // The slack takes up rounding, which would otherwise cost a frame at many a cell.
      if (dist <= step + kArrivalSlack) {
        moved.SetPosition({tx, ty, 0});
      } else {
        moved.SetPosition({p.x + dx / dist * step, p.y + dy / dist * step, 0});
      }
      if (!boat) CheckCurrentLayer();
      if (figure != nullptr) figure->SetPositionSortingOrder();
      co_await engine::NextFrame{};
    }
  }
  SetCharacterIdle();
}

void TargetMove::SetCharacterIdle() {
  Character* figure = Figure();
  if (engine::Animator* a = char_ani.Get(); a != nullptr && a->HasController()) {
    a->SetBool(Character::kIdle, true);
    a->SetBool(Character::kIsWalking_F, false);
    if (figure == nullptr || !figure->IsBoat()) a->SetBool(Character::kIsBalloon_F, false);
  }
  if (figure != nullptr) figure->state = Character_State::idle;
}

void TargetMove::CheckCurrentLayer() {
  engine::Tilemap* special = specialTiles.Get();
  Character* figure = Figure();
  if (special == nullptr || figure == nullptr) return;
  engine::Tilemap* col = tilemap.Get();
  engine::Vector3 p = Moved().Position();
  engine::Vector2Int cell = col != nullptr ? col->WorldToCell(p) : special->WorldToCell(p);
  figure->SetSpecialAddImg(special->HasTile(cell));
}

}  // namespace game
