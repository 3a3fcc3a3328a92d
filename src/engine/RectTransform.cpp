#include "engine/RectTransform.h"

#include <cmath>

#include "engine/Camera.h"

namespace engine {

Rect RectTransform::ParentRect() const {
  auto* parent = dynamic_cast<const RectTransform*>(Parent());
  return parent ? parent->GetRect() : Rect{};
}

Vector2 RectTransform::AnchorReference() const {
  Rect p = ParentRect();
  Vector2 a = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
  return p.Min() + Vector2::Scale(p.Size(), a);
}

Rect RectTransform::GetRect() const {
  Vector2 size = Vector2::Scale(ParentRect().Size(), anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchoredPosition() const {
  return Vector2(LocalPosition()) - AnchorReference();
}

void RectTransform::PlaceAt(Vector2 anchored) {
  Vector2 p = AnchorReference() + anchored;
  SetLocalPosition({p.x, p.y, LocalPosition().z});
}

void RectTransform::CollectAnchored(std::vector<std::pair<RectTransform*, Vector2>>& out) {
  out.emplace_back(this, AnchoredPosition());
  for (Transform* child : Children()) {
    if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->CollectAnchored(out);
  }
}

template <typename F>
void RectTransform::Relayout(F&& change) {
  std::vector<std::pair<RectTransform*, Vector2>> saved;
  CollectAnchored(saved);
  change();
  // Parents come first in the list, so each child is placed in its parent's new rectangle.
  for (auto& [rt, anchored] : saved) rt->PlaceAt(anchored);
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  PlaceAt(p);
}

void RectTransform::SetAnchorMin(Vector2 a) {
  Relayout([&] { anchorMin_ = a; });
}

void RectTransform::SetAnchorMax(Vector2 a) {
  Relayout([&] { anchorMax_ = a; });
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Relayout([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}

void RectTransform::SetSizeDelta(Vector2 s) {
  Relayout([&] { sizeDelta_ = s; });
}

void RectTransform::SetSize(Vector2 size) {
  SetSizeDelta(size - Vector2::Scale(ParentRect().Size(), anchorMax_ - anchorMin_));
}

void RectTransform::SetPivot(Vector2 pivot, bool keepInPlace) {
  // The rectangle's lower-left corner in the parent's space, before and after.
  auto corner = [this] {
    Vector3 s = LocalScale();
    Vector2 min = GetRect().Min();
    return Vector2(LocalPosition()) + Vector2{min.x * s.x, min.y * s.y}.Rotated(LocalRotation());
  };
  Vector2 before = corner();
  Relayout([&] { pivot_ = pivot; });
  if (!keepInPlace) return;
  Vector2 shift = before - corner();
  Vector3 p = LocalPosition();
  SetLocalPosition({p.x + shift.x, p.y + shift.y, p.z});
}

Vector2 RectTransform::OffsetMin() const {
  return AnchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::OffsetMax() const {
  return AnchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 delta = v - OffsetMin();
  Vector2 anchored = AnchoredPosition() + Vector2::Scale(delta, Vector2::One() - pivot_);
  SetSizeDelta(sizeDelta_ - delta);
  PlaceAt(anchored);
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 delta = v - OffsetMax();
  Vector2 anchored = AnchoredPosition() + Vector2::Scale(delta, pivot_);
  SetSizeDelta(sizeDelta_ + delta);
  PlaceAt(anchored);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = GetRect();
  return {Vector3{r.x, r.y, 0}, Vector3{r.x, r.y + r.height, 0},
          Vector3{r.x + r.width, r.y + r.height, 0}, Vector3{r.x + r.width, r.y, 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  auto corners = GetLocalCorners();
  for (auto& c : corners) c = TransformPoint(c);
  return corners;
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                       Vector2 screenPoint, const Camera* camera,
                                                       Vector2& local) {
  Vector3 world = camera ? camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0})
                         : Vector3{screenPoint.x, screenPoint.y, 0};
  Vector3 s = rect.LossyScale();
  if (s.x == 0 || s.y == 0) return false;
  local = rect.InverseTransformPoint(world);
  return true;
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                 const Camera* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  return rect.GetRect().Contains(local);
}

Vector2 RectTransform::WorldToScreenPoint(const Camera* camera, Vector3 world) {
  return camera ? Vector2(camera->WorldToScreenPoint(world)) : Vector2(world);
}

}  // namespace engine
