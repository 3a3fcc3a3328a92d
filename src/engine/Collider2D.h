#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Vector2.h"

namespace engine {

// A 2D shape in the world that physics queries and touches find. Only colliders that are
// enabled on an active object take part.
class Collider2D : public Behaviour {
 public:
  Vector2 Offset() const { return offset_; }
  void SetOffset(Vector2 offset) {
    offset_ = offset;
    ShapeChanged();
  }
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

  // In world space, after the object's place, scale and rotation.
  virtual bool OverlapPoint(Vector2 point) const = 0;
  virtual bool OverlapCircle(Vector2 center, float radius) const = 0;
  // Distance along the ray (direction of length 1) to where it first touches the shape;
  // negative when it misses within maxDistance. 0 when the origin lies inside.
  virtual float Raycast(Vector2 origin, Vector2 direction, float maxDistance) const = 0;

  uint64_t Sequence() const { return sequence_.Value(); }

  // Goes up whenever a live collider of the world comes, goes, changes its shape or its
  // object's layer, or moves, turns or scales after its transform's Position() was read.
  // Whoever keeps what it worked out from the colliders reads the positions it depends on,
  // and can keep it for as long as this stays.
  static uint64_t Revision(World& world);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void ShapeChanged();

 private:
  CreationOrder sequence_;
  Vector2 offset_;
  bool isTrigger_ = false;
};

}  // namespace engine
