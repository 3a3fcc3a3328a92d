#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace game {

// A decorative backdrop of screen-space tiles that slides left and wraps, with an optional
// object drifting across it at a random height.
class BG_Scroll : public engine::Behaviour {
 public:
  // Local units per frame, whatever the frame's length.
  float speed = 0;
  std::vector<engine::Ref<engine::RectTransform>> backgrounds;
  engine::Ref<engine::RectTransform> moveObject;
  // Added when a tile wraps, and the drifting object's margin.
  float diff = 0;
  // The tiles' widths are added to the scene's value at start.
  float totalSize = 0;
  engine::Vector3 startPosition;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
