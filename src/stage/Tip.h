#pragma once

#include "core/CustomNumeric.h"
#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/PointerHandlers.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Transform.h"

namespace game {

class SoundManager;

// The money a guest left on a table, collected with a tap. Tips added on the same anchor
// before the tap grow one amount. Child 0 is the ordinary look, child 1 the special one.
class Tip : public engine::Behaviour, public engine::PointerClickHandler {
 public:
  // The tutorial step whose highlight slot points at the tip, and the slot.
  static constexpr int kTutorialTipStep = 7;
  static constexpr int kTutorialTipSlot = 7;

  SoundManager* soundMgr = nullptr;
  CustomNumeric tipPrice;
  engine::Ref<engine::Text> tipText;
  // The collect animation; its object holds a text label.
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Transform> tipPosition;
  engine::RoutineHandle tipCoroutine;

  void SetTipPrice(const CustomNumeric& tipPri, engine::Transform* tipPos, int sortingOrder,
                   bool isSpecial);
  void OnPointerClick(engine::PointerEventData& eventData) override;

 protected:
  void Awake() override;

 private:
  engine::Routine TouchEffect();
};

}  // namespace game
