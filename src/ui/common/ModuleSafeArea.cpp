#include "ui/common/ModuleSafeArea.h"

#include <cmath>

#include "engine/Screen.h"

namespace game::Framework::SafeArea {

namespace {

bool Usable(float v) {
  return !std::isnan(v) && v >= 0;
}

}  // namespace

ModuleSafeArea::OffsetPair ModuleSafeArea::AnchorPair::ToOffsetPair() const {
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  return {{Min.x * w, Min.y * h}, {(Max.x - 1) * w, (Max.y - 1) * h}};
}

std::optional<ModuleSafeArea::AnchorPair> ModuleSafeArea::GetAnchorPair(engine::Rect r,
                                                                        bool conformX,
                                                                        bool conformY) {
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  if (!conformX) {
    r.width = w;
    r.x = 0;
  }
  if (!conformY) {
    r.height = h;
    r.y = 0;
  }
  if (w <= 0 || h <= 0) return std::nullopt;
  const engine::Vector2 min{r.x / w, r.y / h};
  const engine::Vector2 max{(r.x + r.width) / w, (r.y + r.height) / h};
  if (!Usable(min.x) || !Usable(min.y) || !Usable(max.x) || !Usable(max.y)) return std::nullopt;
  return AnchorPair(min, max);
}

std::optional<ModuleSafeArea::OffsetPair> ModuleSafeArea::GetOffsetPair(engine::Rect safeArea,
                                                                        bool conformX,
                                                                        bool conformY) {
  std::optional<AnchorPair> anchors = GetAnchorPair(safeArea, conformX, conformY);
  if (!anchors) return std::nullopt;
  return anchors->ToOffsetPair();
}

}  // namespace game::Framework::SafeArea
