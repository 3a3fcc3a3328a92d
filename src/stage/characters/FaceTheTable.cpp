/*
 * Turns a figure toward its table as one queued action lasting a frame. DirectionFor reduces the
 * offset between the two to one of four directions, and its 0 leaves the figure's direction as it
 * was.
 */
#include "stage/characters/FaceTheTable.h"

#include <cmath>

#include "stage/characters/Character.h"

namespace game {

FaceDirection FaceTheTable::DirectionFor(engine::Vector3 from, engine::Vector3 to) {
  // Points from the table to the figure, so a negative x means the table lies to the right.
  engine::Vector3 v = from - to;
  const float length = v.Magnitude();
  v = length > 1e-5f ? v / length : engine::Vector3::Zero();
  // Sideways needs almost equal heights: a table 2 across and 0.1 up gives y near -0.05, hence Up.
  if (std::abs(v.y) < 0.01f) {
    if (v.x < 0) return FaceDirection::Right;
    if (v.x > 0) return FaceDirection::Left;
    return static_cast<FaceDirection>(0);
  }
  return v.y < 0 ? FaceDirection::Up : FaceDirection::Down;
}

engine::Routine FaceTheTable::Execute() {
  Character* figure = GetComponent<Character>();
  engine::Transform* table = targetTable.Get();
  if (figure != nullptr && table != nullptr) {
    FaceDirection d = DirectionFor(figure->GetTransform().Position(), table->Position());
    if (static_cast<int>(d) != 0) figure->SetDirection(d);
  }
  co_await engine::NextFrame{};
}

}  // namespace game
