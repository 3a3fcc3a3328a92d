/*
 * Keeps the fill amount in range and fits the rectangle to its sprite.
 */
#include "engine/Image.h"

#include <algorithm>

#include "engine/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
  RectTransform* rt = GetRectTransform();
  if (!sprite_ || !rt) return;
  // Closed anchors span nothing, leaving the size delta as the whole size.
  rt->SetAnchorMax(rt->AnchorMin());
  rt->SetSizeDelta(NativeSize());
}

}  // namespace engine
