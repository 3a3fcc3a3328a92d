#pragma once

#include <optional>

#include "engine/Rect.h"
#include "engine/Vector2.h"

namespace game::Framework::SafeArea {

enum class SafeAreaType { Anchor = 0, Offset = 1 };

// The arithmetic of fitting a panel to the screen's safe area, on the current screen's size.
class ModuleSafeArea {
 public:
  struct OffsetPair {
    engine::Vector2 Min;
    engine::Vector2 Max;
    OffsetPair(engine::Vector2 min, engine::Vector2 max) : Min(min), Max(max) {}
  };
  struct AnchorPair {
    engine::Vector2 Min;
    engine::Vector2 Max;
    AnchorPair(engine::Vector2 min, engine::Vector2 max) : Min(min), Max(max) {}
    // The anchors as pixel offsets from the screen's corners: Min from the lower left, Max
    // (negative) from the upper right.
    OffsetPair ToOffsetPair() const;
  };

  // The safe area as anchors (0..1 of the screen); an axis that does not conform spans the
  // whole screen. None for a screen of no size or anchors that come out negative.
  static std::optional<AnchorPair> GetAnchorPair(engine::Rect safeArea, bool conformX,
                                                 bool conformY);
  static std::optional<OffsetPair> GetOffsetPair(engine::Rect safeArea, bool conformX,
                                                 bool conformY);
};

}  // namespace game::Framework::SafeArea
