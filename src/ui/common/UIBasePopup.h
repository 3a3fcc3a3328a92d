#pragma once

#include "engine/Vector2.h"
#include "ui/common/UIBase.h"

namespace game {

// Base of the pop-ups that float over the restaurant and close when the player taps outside
// them. A subclass calls MenuPopupClick once a frame; a touch that starts and ends outside
// every interface element, moving no more than allowableMovement pixels, closes the pop-up.
class UIBasePopup : public UIBase {
 public:
  UI_Direction direction = UI_Direction::LeftToRight;
  engine::Vector2 touchStartPos;
  float allowableMovement = 5;
  bool isOrtherClick = false;

  // The outside-tap test, on the first touch of this frame.
  void MenuPopupClick();

 protected:
  void Start() override {}
  void Update() override {}
  // What an outside tap does; hiding the pop-up unless a subclass closes it its own way
  // (the workbench pop-up plays its closing animation).
  virtual void OnOutsideTap();
};

// An empty pop-up kept for the scene.
class PopupCover : public UIBasePopup {
 protected:
  void Awake() override { UIBase::Awake(); }
  void Start() override { UIBasePopup::Start(); }
  void Update() override { UIBasePopup::Update(); }
};

}  // namespace game
