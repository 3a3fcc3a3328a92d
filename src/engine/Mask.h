#pragma once

#include "engine/Behaviour.h"

namespace engine {

// Clips the graphics below its object to its own graphic's shape through the stencil; each
// live mask above a graphic adds one to its stencil depth.
class Mask : public Behaviour {
 public:
  bool ShowMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool on) { showMaskGraphic_ = on; }

 private:
  bool showMaskGraphic_ = true;
};

}  // namespace engine
