#include "engine/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/BoxCollider2D.h"
#include "engine/CircleCollider2D.h"
#include "engine/ComponentRegistry.h"
#include "engine/World.h"

namespace engine {

namespace {

ComponentRegistry<Collider2D>& Colliders(World& world) {
  return world.Extension<ComponentRegistry<Collider2D>>();
}

const std::vector<Collider2D*>& Live() {
  static const std::vector<Collider2D*> none;
  World* world = World::CurrentOrNull();
  return world ? Colliders(*world).Items() : none;
}

bool Takes(const LayerMask& mask, const Collider2D* c) {
  return mask.Contains(c->GetGameObject().Layer());
}

}  // namespace

// ---- colliders ----

void Collider2D::OnEnable() {
  auto& colliders = Colliders(GetWorld());
  colliders.Add(this);
  // The counter outlives the transform: a world's extensions go after its objects.
  GetTransform().CountMovesIn(colliders.RevisionCounter());
}

void Collider2D::ShapeChanged() {
  Colliders(GetWorld()).Touch();
}

uint64_t Collider2D::Revision(World& world) {
  return Colliders(world).Revision();
}
void Collider2D::OnDisable() {
  Colliders(GetWorld()).Remove(this);
}

Vector2 BoxCollider2D::HalfExtents() const {
  Vector3 s = GetTransform().LossyScale();
  return {std::abs(size_.x * s.x) / 2, std::abs(size_.y * s.y) / 2};
}

Vector2 BoxCollider2D::ToLocal(Vector2 world) const {
  const Transform& t = GetTransform();
  Vector2 center = t.TransformPoint(Offset());
  // Scale is folded into the half extents, so only the turn is undone here.
  return (world - center).Rotated(-t.Rotation());
}

bool BoxCollider2D::OverlapPoint(Vector2 point) const {
  Vector2 p = ToLocal(point), h = HalfExtents();
  return std::abs(p.x) <= h.x && std::abs(p.y) <= h.y;
}

bool BoxCollider2D::OverlapCircle(Vector2 center, float radius) const {
  Vector2 p = ToLocal(center), h = HalfExtents();
  Vector2 nearest{std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y)};
  return (p - nearest).SqrMagnitude() <= radius * radius;
}

float BoxCollider2D::Raycast(Vector2 origin, Vector2 direction, float maxDistance) const {
  float turn = -GetTransform().Rotation();
  Vector2 o = ToLocal(origin), d = direction.Rotated(turn), h = HalfExtents();
  float tMin = 0, tMax = maxDistance;
  const float oa[2] = {o.x, o.y}, da[2] = {d.x, d.y}, ha[2] = {h.x, h.y};
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(da[axis]) < 1e-12f) {
      if (std::abs(oa[axis]) > ha[axis]) return -1;
      continue;
    }
    float t1 = (-ha[axis] - oa[axis]) / da[axis], t2 = (ha[axis] - oa[axis]) / da[axis];
    if (t1 > t2) std::swap(t1, t2);
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return -1;
  }
  return tMin;
}

Vector2 CircleCollider2D::WorldCenter() const {
  return GetTransform().TransformPoint(Offset());
}

float CircleCollider2D::WorldRadius() const {
  Vector3 s = GetTransform().LossyScale();
  return radius_ * std::max(std::abs(s.x), std::abs(s.y));
}

bool CircleCollider2D::OverlapPoint(Vector2 point) const {
  float r = WorldRadius();
  return (point - WorldCenter()).SqrMagnitude() <= r * r;
}

bool CircleCollider2D::OverlapCircle(Vector2 center, float radius) const {
  float r = WorldRadius() + radius;
  return (center - WorldCenter()).SqrMagnitude() <= r * r;
}

float CircleCollider2D::Raycast(Vector2 origin, Vector2 direction, float maxDistance) const {
  Vector2 m = origin - WorldCenter();
  float r = WorldRadius();
  float c = m.SqrMagnitude() - r * r;
  if (c <= 0) return 0;
  float b = Vector2::Dot(m, direction);
  if (b > 0) return -1;
  float disc = b * b - c;
  if (disc < 0) return -1;
  float t = -b - std::sqrt(disc);
  return t <= maxDistance ? t : -1;
}

// ---- queries ----

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, const LayerMask& mask) {
  for (Collider2D* c : Live()) {
    if (Takes(mask, c) && c->OverlapCircle(center, radius)) return c;
  }
  return nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius,
                                                     const LayerMask& mask) {
  std::vector<Collider2D*> out;
  for (Collider2D* c : Live()) {
    if (Takes(mask, c) && c->OverlapCircle(center, radius)) out.push_back(c);
  }
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, const LayerMask& mask) {
  for (Collider2D* c : Live()) {
    if (Takes(mask, c) && c->OverlapPoint(point)) return c;
  }
  return nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, const LayerMask& mask) {
  std::vector<Collider2D*> out;
  for (Collider2D* c : Live()) {
    if (Takes(mask, c) && c->OverlapPoint(point)) out.push_back(c);
  }
  return out;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                const LayerMask& mask) {
  std::vector<RaycastHit2D> hits;
  float length = direction.Magnitude();
  if (length < 1e-12f || distance <= 0) {
    for (Collider2D* c : OverlapPointAll(origin, mask)) hits.push_back({c, origin, 0});
    return hits;
  }
  Vector2 d = direction / length;
  for (Collider2D* c : Live()) {
    if (!Takes(mask, c)) continue;
    float t = c->Raycast(origin, d, distance);
    if (t >= 0) hits.push_back({c, origin + d * t, t});
  }
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.distance < b.distance;
  });
  return hits;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                const LayerMask& mask) {
  auto hits = RaycastAll(origin, direction, distance, mask);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

}  // namespace engine
