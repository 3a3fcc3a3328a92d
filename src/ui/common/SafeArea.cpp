/*
 * Keeps a panel inside the screen's safe area. Awake finds the panel and does the first fit;
 * Update then calls Refresh each frame, which returns early until the screen values change and
 * otherwise passes the area to UpdateOffset or UpdateAnchor.
 */
#include "ui/common/SafeArea.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

namespace game::Framework::SafeArea {

void SafeArea::Awake() {
  if (engine::GameObject* backdrop = GoBlackout.Get()) backdrop->SetActive(true);
  _panel = dynamic_cast<engine::RectTransform*>(&GetTransform());
  // Without a RectTransform there is nothing to fit, and the whole object is removed, not just
  // this component.
  if (!_panel) {
    engine::Destroy(&GetGameObject());
    return;
  }
  Refresh();
}

void SafeArea::Refresh() {
  const engine::Rect area = engine::Screen::SafeArea();
  const engine::Vector2Int size{engine::Screen::Width(), engine::Screen::Height()};
  const engine::ScreenOrientation orientation = engine::Screen::Orientation();
  // ConformX, ConformY and safeAreaType are not compared, so changing them alone has no effect
  // until the screen values change.
  if (area == _lastSafeArea && size == _lastScreenSize && orientation == _lastOrientation) return;
  _lastSafeArea = area;
  _lastScreenSize = size;
  _lastOrientation = orientation;
  if (safeAreaType == SafeAreaType::Offset) {
    UpdateOffset(area);
  } else {
    UpdateAnchor(area);
  }
}

void SafeArea::UpdateAnchor(engine::Rect area) {
  engine::RectTransform* panel = _panel.Get();
  if (panel == nullptr) return;
  if (auto pair = ModuleSafeArea::GetAnchorPair(area, ConformX, ConformY)) {
    panel->SetAnchors(pair->Min, pair->Max);
  }
}

void SafeArea::UpdateOffset(engine::Rect area) {
  engine::RectTransform* panel = _panel.Get();
  if (panel == nullptr) return;
  if (auto pair = ModuleSafeArea::GetOffsetPair(area, ConformX, ConformY)) {
    // Each corner is scaled by its own share: a Max of (0, -100) becomes (0, -80) and a Min of (0,
    // 60) becomes (0, 30).
    panel->SetOffsetMax(pair->Max * kTopRightShare);
    panel->SetOffsetMin(pair->Min * kBottomLeftShare);
  }
}

}  // namespace game::Framework::SafeArea
