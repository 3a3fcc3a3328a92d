#include "tutorial/CustomUnmaskRaycastFilter.h"

#include "engine/RectTransform.h"
#include "tutorial/CustomUnmask.h"

namespace game {

bool CustomUnmaskRaycastFilter::IsRaycastLocationValid(engine::Vector2 screenPoint,
                                                       const engine::Camera* eventCamera) {
  const CustomUnmask* mask = m_TargetUnmask.Get();
  if (!IsActiveAndEnabled() || mask == nullptr || !mask->IsActiveAndEnabled()) return true;
  const engine::RectTransform* hole = mask->Rect();
  if (hole == nullptr) return true;
  return !engine::RectTransform::RectangleContainsScreenPoint(*hole, screenPoint, eventCamera);
}

}  // namespace game
