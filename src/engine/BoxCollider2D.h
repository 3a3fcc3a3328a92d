#pragma once

#include "engine/Collider2D.h"

namespace engine {

// A box of Size() around the offset, turned and scaled with its object.
class BoxCollider2D : public Collider2D {
 public:
  Vector2 Size() const { return size_; }
  void SetSize(Vector2 size) {
    size_ = size;
    ShapeChanged();
  }

  bool OverlapPoint(Vector2 point) const override;
  bool OverlapCircle(Vector2 center, float radius) const override;
  float Raycast(Vector2 origin, Vector2 direction, float maxDistance) const override;

 private:
  // The point in the box's own frame (centre at 0, unscaled axes), and the half size.
  Vector2 ToLocal(Vector2 world) const;
  Vector2 HalfExtents() const;
  Vector2 size_{1, 1};
};

}  // namespace engine
