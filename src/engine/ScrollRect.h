#pragma once

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/PointerHandlers.h"
#include "engine/Rect.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

namespace engine {

class RectTransform;

// A scroll view: the content rectangle moves inside the viewport (its own rectangle when
// none is set) on the axes allowed, by drags or by code. Normalised position 0 shows the
// content's left or bottom edge, 1 its right or top edge. Clamped movement keeps the
// content covering the viewport; there is no elastic pull and no inertia. Value-changed is
// raised in LateUpdate of each frame in which the content moved.
class ScrollRect : public Behaviour,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
 public:
  enum class MovementType { Unrestricted, Clamped };

  RectTransform* Content() const;
  void SetContent(RectTransform* content);
  RectTransform* Viewport() const;
  void SetViewport(RectTransform* viewport);
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  MovementType GetMovementType() const { return movement_; }
  void SetMovementType(MovementType type) { movement_ = type; }

  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(Vector2 position);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float v);
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float v);

  Event<Vector2> OnValueChanged;

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  RectTransform* ViewRect() const;
  // The content's bounds in the view's space, grown to the view's size around the
  // content's pivot when smaller, as clamping sees them.
  Rect ContentBounds() const;
  float AxisNormalized(int axis) const;
  void SetAxisNormalized(int axis, float value);
  // Moves the content by a vector of the view's space.
  void MoveContent(Vector2 viewDelta);
  Vector2 ClampOffset() const;
  bool LocalPointer(const PointerEventData& eventData, Vector2& local) const;

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movement_ = MovementType::Clamped;
  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector3 contentStart_;
  Vector3 lastContentPosition_;
  bool haveLast_ = false;
};

}  // namespace engine
