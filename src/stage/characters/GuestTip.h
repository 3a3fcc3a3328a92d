#pragma once

#include <optional>

#include "core/CustomNumeric.h"
#include "engine/World.h"

namespace game {

// The tip a guest, seated or in a boat, leaves after its last portion.
class GuestTip {
 public:
  // At this tutorial step a tip-chance toy makes the tip certain.
  static constexpr int kTutorialTipStep = 6;
  static constexpr float kTipFactor = 2.5f;

  // None without an owned tip-chance toy, or when the draw misses its chance; otherwise
  // the last price × 2.5, times the owned tip-price toy's value when there is one.
  static std::optional<CustomNumeric> Roll(engine::World& world, const CustomNumeric& foodPrice);
};

}  // namespace game
