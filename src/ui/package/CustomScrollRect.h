#pragma once

#include "engine/ScrollRect.h"

namespace game {

// The carousel's scroll view: drags also reach the special-package section, which turns
// banners and hands vertical swipes to the shop; the end of a drag is the section's alone.
class CustomScrollRect : public engine::ScrollRect {
 public:
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
};

}  // namespace game
