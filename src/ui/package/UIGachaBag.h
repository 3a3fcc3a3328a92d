#pragma once

#include "engine/AnimationEventReceiver.h"
#include "engine/Behaviour.h"

namespace game {

// One bag's opening on the bag-opening screen: its picture shows while its clip plays and is
// gone once the clip raises kOpened, so the costumes stand alone over the background.
class UIGachaBag : public engine::Behaviour, public engine::AnimationEventReceiver {
 public:
  static constexpr const char* kOpened = "Opened";

  bool OnAnimationEvent(const engine::AnimationEvent& event) override;

 protected:
  void OnEnable() override;

 private:
  void SetShown(bool shown);
};

}  // namespace game
