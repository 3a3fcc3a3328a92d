#pragma once

#include "engine/RectTransform.h"
#include "engine/Transform.h"

namespace game {

// Depth on the floor follows height: orders are a multiple of the height of an object's
// foot, cut toward zero.
struct FloorDepth {
  static int Order(float height, float factor) { return static_cast<int>(height * factor); }

  // The height of the bottom of a piece's rectangle: its owner's world y, plus the piece's
  // local y, minus half the rectangle's height. A piece without a rectangle counts as one
  // of the engine's default size.
  static float BottomOf(float ownerY, const engine::Transform& piece) {
    return ownerY + piece.LocalPosition().y - RectHeight(piece) / 2;
  }

  static float RectHeight(const engine::Transform& piece) {
    if (auto* rect = dynamic_cast<const engine::RectTransform*>(&piece)) {
      return rect->GetRect().height;
    }
    static const float kDefault = engine::RectTransform().GetRect().height;
    return kDefault;
  }
};

}  // namespace game
