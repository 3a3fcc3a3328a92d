#pragma once

#include "engine/Behaviour.h"
#include "engine/Rect.h"
#include "engine/Ref.h"
#include "engine/Screen.h"
#include "engine/Vector2.h"
#include "ui/common/ModuleSafeArea.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game::Framework::SafeArea {

// Fits the panel it sits on to the screen's safe area, again whenever the safe area, the
// screen size or the orientation changes: by anchors, or by offsets that keep 80 % of the
// top and right insets and 50 % of the bottom and left ones.
class SafeArea : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> _panel;
  engine::Rect _lastSafeArea{0, 0, 0, 0};
  engine::Vector2Int _lastScreenSize{0, 0};
  engine::ScreenOrientation _lastOrientation = engine::ScreenOrientation::AutoRotation;
  bool ConformX = true;
  bool ConformY = true;
  // A backdrop behind the fitted panel, shown at creation.
  engine::Ref<engine::GameObject> GoBlackout;
  SafeAreaType safeAreaType = SafeAreaType::Offset;

  void Refresh();
  void UpdateAnchor(engine::Rect area);
  void UpdateOffset(engine::Rect area);

  static constexpr float kTopRightShare = 0.8f;
  static constexpr float kBottomLeftShare = 0.5f;

 protected:
  void Awake() override;
  void Update() override { Refresh(); }
};

}  // namespace game::Framework::SafeArea
