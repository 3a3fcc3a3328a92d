#pragma once

#include "engine/Collider2D.h"

namespace engine {

// A circle around the offset; the larger of the object's x and y scales scales its radius.
class CircleCollider2D : public Collider2D {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
  }

  Vector2 WorldCenter() const;
  float WorldRadius() const;

  bool OverlapPoint(Vector2 point) const override;
  bool OverlapCircle(Vector2 center, float radius) const override;
  float Raycast(Vector2 origin, Vector2 direction, float maxDistance) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
