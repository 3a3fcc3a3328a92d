/*
 * Scrolls by moving the content's transform while the view stays put. Reading, setting and
 * clamping a position compare ContentBounds with the view's rectangle in the view's space, and
 * MoveContent turns the resulting shift into world space. A drag records its starting points in
 * OnBeginDrag, and OnDrag works from those until OnEndDrag. LateUpdate notices movement by
 * comparing positions between frames, so drags and moves made by code are reported alike.
 */
#include "engine/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Canvas.h"
#include "engine/RectTransform.h"

namespace engine {

RectTransform* ScrollRect::Content() const {
  return content_.Get();
}
void ScrollRect::SetContent(RectTransform* content) {
  content_ = content;
}
RectTransform* ScrollRect::Viewport() const {
  return viewport_.Get();
}
void ScrollRect::SetViewport(RectTransform* viewport) {
  viewport_ = viewport;
}

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport_.Get()) return v;
  return dynamic_cast<RectTransform*>(&GetTransform());
}

Rect ScrollRect::ContentBounds() const {
  RectTransform* view = ViewRect();
  RectTransform* content = content_.Get();
  if (!view || !content) return {};
  // The reversed infinities let the first corner set both ends. Minimum and maximum over the
  // corners give an upright box even if the content is rotated against the view.
  Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
  for (Vector3 corner : content->GetWorldCorners()) {
    Vector2 p = view->InverseTransformPoint(corner);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  Rect viewRect = view->GetRect();
  Vector2 pivot = content->Pivot();
  // Content 60 wide in a view of 100 with pivot 0.25 has an excess of 40: the left edge moves out
  // by 10 and the right by 30, giving exactly 100.
  if (hi.x - lo.x < viewRect.width) {
    float excess = viewRect.width - (hi.x - lo.x);
    lo.x -= excess * pivot.x;
    hi.x += excess * (1 - pivot.x);
  }
  if (hi.y - lo.y < viewRect.height) {
    float excess = viewRect.height - (hi.y - lo.y);
    lo.y -= excess * pivot.y;
    hi.y += excess * (1 - pivot.y);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float ScrollRect::AxisNormalized(int axis) const {
  RectTransform* view = ViewRect();
  if (!view || !content_) return 0;
  Rect c = ContentBounds(), v = view->GetRect();
  float cMin = axis == 0 ? c.x : c.y, vMin = axis == 0 ? v.x : v.y;
  float cSize = axis == 0 ? c.width : c.height, vSize = axis == 0 ? v.width : v.height;
  // With nothing hidden the division below would be by about zero, so the answer is just one end
  // or the other.
  if (cSize - vSize <= 1e-4f) return vMin > cMin ? 1.0f : 0.0f;
  // Content 300 wide starting at -50 in a view 100 wide starting at 0 gives 50 / 200 = 0.25.
  return (vMin - cMin) / (cSize - vSize);
}

Vector2 ScrollRect::NormalizedPosition() const {
  return {AxisNormalized(0), AxisNormalized(1)};
}

void ScrollRect::SetAxisNormalized(int axis, float value) {
  RectTransform* view = ViewRect();
  if (!view || !content_) return;
  Rect c = ContentBounds(), v = view->GetRect();
  float cMin = axis == 0 ? c.x : c.y, vMin = axis == 0 ? v.x : v.y;
  float hidden = axis == 0 ? c.width - v.width : c.height - v.height;
  // Inverts AxisNormalized: value 0.25 with 200 hidden and the view starting at 0 wants the
  // content to start at -50. The value is not limited to 0..1 here.
  float wantedMin = vMin - value * hidden;
  float shift = wantedMin - cMin;
  if (std::abs(shift) < 1e-5f) return;
  MoveContent(axis == 0 ? Vector2{shift, 0} : Vector2{0, shift});
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  SetAxisNormalized(0, position.x);
  // Bounds are measured again for this axis, after the horizontal move has been made.
  SetAxisNormalized(1, position.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
  SetAxisNormalized(0, v);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
  SetAxisNormalized(1, v);
}

void ScrollRect::MoveContent(Vector2 viewDelta) {
  RectTransform* view = ViewRect();
  RectTransform* content = content_.Get();
  if (!view || !content) return;
  // Subtracting the transformed origin cancels the view's own position, leaving a pure direction
  // with its rotation and scale.
  Vector3 worldDelta = view->TransformPoint(viewDelta) - view->TransformPoint(Vector3{});
  content->SetPosition(content->Position() + worldDelta);
}

Vector2 ScrollRect::ClampOffset() const {
  if (movement_ != MovementType::Clamped) return {};
  RectTransform* view = ViewRect();
  if (!view || !content_) return {};
  Rect c = ContentBounds(), v = view->GetRect();
  Vector2 offset;
  // For a view 0..100, content at 20..320 gives -20 and content at -250..50 gives +50, each
  // closing the gap. Bounds are at least as large as the view, so gaps on both sides do not occur
  // together.
  auto axis = [](float cMin, float cMax, float vMin, float vMax) {
    float minOffset = vMin - cMin, maxOffset = vMax - cMax;
    if (minOffset < -0.001f) return minOffset;
    if (maxOffset > 0.001f) return maxOffset;
    return 0.0f;
  };
  if (horizontal_) offset.x = axis(c.x, c.x + c.width, v.x, v.x + v.width);
  if (vertical_) offset.y = axis(c.y, c.y + c.height, v.y, v.y + v.height);
  return offset;
}

bool ScrollRect::LocalPointer(const PointerEventData& eventData, Vector2& local) const {
  RectTransform* view = ViewRect();
  if (!view) return false;
  Canvas* canvas = GetComponentInParent<Canvas>();
  Camera* camera = canvas ? canvas->EventCamera() : nullptr;
  return RectTransform::ScreenPointToLocalPointInRectangle(*view, eventData.position, camera,
                                                           local);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (!IsActiveAndEnabled() || !content_) return;
  // From where the finger went down, so the content stays under it from the first pixel.
  PointerEventData atPress = eventData;
  atPress.position = eventData.pressPosition;
  if (!LocalPointer(atPress, pointerStart_)) return;
  contentStart_ = content_->Position();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || !IsActiveAndEnabled() || !content_) return;
  Vector2 local;
  if (!LocalPointer(eventData, local)) return;
  Vector2 delta = local - pointerStart_;
  if (!horizontal_) delta.x = 0;
  if (!vertical_) delta.y = 0;
  // Each event starts again from the drag's first position and applies the whole pointer movement,
  // so earlier clamping and rounding do not build up.
  content_->SetPosition(contentStart_);
  MoveContent(delta);
  Vector2 offset = ClampOffset();
  if (offset != Vector2::Zero()) MoveContent(offset);
}

void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) {
  dragging_ = false;
}

void ScrollRect::OnEnable() {
  // The first LateUpdate after enabling only records the position, so movement made while disabled
  // raises no event.
  haveLast_ = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* content = content_.Get();
  if (!content) return;
  Vector3 now = content->Position();
  // The position was read before the handlers run, so a move made by a handler is noticed in the
  // next frame.
  if (haveLast_ && now != lastContentPosition_) OnValueChanged.Invoke(NormalizedPosition());
  lastContentPosition_ = now;
  haveLast_ = true;
}

}  // namespace engine
