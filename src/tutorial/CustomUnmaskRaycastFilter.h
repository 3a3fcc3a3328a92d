#pragma once

#include "engine/Behaviour.h"
#include "engine/CanvasRaycastFilter.h"
#include "engine/Ref.h"

namespace game {

class CustomUnmask;

// On the spotlight's dimmed overlay: the overlay takes every touch outside the hole and
// none inside it, so only what lies under the hole can be touched.
class CustomUnmaskRaycastFilter : public engine::Behaviour, public engine::CanvasRaycastFilter {
 public:
  bool IsRaycastLocationValid(engine::Vector2 screenPoint,
                              const engine::Camera* eventCamera) override;

  CustomUnmask* targetUnmask() const { return m_TargetUnmask.Get(); }
  void targetUnmask(CustomUnmask* mask) { m_TargetUnmask = engine::Ref<CustomUnmask>(mask); }

 private:
  engine::Ref<CustomUnmask> m_TargetUnmask;
};

}  // namespace game
