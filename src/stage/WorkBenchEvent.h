#pragma once

#include "engine/Behaviour.h"
#include "engine/PointerHandlers.h"
#include "engine/Ref.h"

namespace engine {
class Animator;
}  // namespace engine

namespace game {

class SoundManager;

// A piece of a menu station's furniture: a tap on it opens that station's pop-up and closes
// the other stations' ones.
class WorkBenchEvent : public engine::Behaviour, public engine::PointerClickHandler {
 public:
  static constexpr const char* kClickFlag = "Click";

  engine::Ref<SoundManager> soundMgr;
  engine::Ref<engine::Animator> animator;

  // Clears the click flag once the furniture's click animation has played.
  void ResetParameter();

  void OnPointerClick(engine::PointerEventData& eventData) override;

 protected:
  void Awake() override;
};

}  // namespace game
