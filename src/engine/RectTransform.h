#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/Rect.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"

namespace engine {

class Camera;

// The transform of a UI element: a rectangle laid out against its parent's rectangle by
// two anchors (0..1 of the parent's size), a pivot (0..1 of its own size), the position of
// the pivot from the anchors' reference point and the size beyond the anchors' span.
// Children keep their anchored positions when this rectangle changes, so they follow its
// corners. A parent that is no RectTransform counts as a zero-sized rectangle at its origin.
class RectTransform : public Transform {
 public:
  Vector2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 a);
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 a);
  void SetAnchors(Vector2 min, Vector2 max);

  Vector2 Pivot() const { return pivot_; }
  // Keeps the anchored position, so the rectangle moves around the new pivot; with
  // keepInPlace the rectangle stays where it is and the anchored position changes.
  void SetPivot(Vector2 pivot, bool keepInPlace = false);

  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 s);

  // Lower-left and upper-right corners relative to their anchors.
  Vector2 OffsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 OffsetMax() const;
  void SetOffsetMax(Vector2 v);

  // The rectangle in its own space, the pivot at the origin.
  Rect GetRect() const;
  Vector2 Size() const { return GetRect().Size(); }
  // Makes the rectangle this size keeping its anchors.
  void SetSize(Vector2 size);

  // Bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;

  // Whether the screen point lies on the rectangle as seen by the camera (null: screen
  // pixels are world units, as on an overlay canvas).
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                           const Camera* camera);
  // The screen point in the rectangle's own space; false when it cannot be mapped.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                 const Camera* camera, Vector2& local);
  static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);

 private:
  Rect ParentRect() const;
  // Where, in the parent's space, the anchored position is measured from.
  Vector2 AnchorReference() const;
  void PlaceAt(Vector2 anchored);
  // Runs a change of this rectangle with every rectangle at or below it keeping its
  // anchored position.
  template <typename F>
  void Relayout(F&& change);
  void CollectAnchored(std::vector<std::pair<RectTransform*, Vector2>>& out);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
};

}  // namespace engine
