#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "core/Singleton.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace game {

// The scripted tutorial of the play scene; it lives with the stage scene. So far it holds
// the highlight slots and takes step requests; the step scripts come with the tutorial.
class TutorialManager : public Singleton<TutorialManager> {
 public:
  static constexpr std::size_t kTargetCount = 17;

  // Starts the script of a step unless one runs. Until the scripts exist, the requested
  // steps are only kept, in the order asked.
  void PlayStep(int currentStep) { playedSteps.push_back(currentStep); }
  bool IsRunningTutorial() const { return false; }

  // The highlight slots: objects that screens and world objects point the spotlight at.
  std::array<engine::Ref<engine::Transform>, kTargetCount> targets;
  std::vector<int> playedSteps;

 protected:
  // Scene-local: the base step is left out on purpose.
  void Awake() override {}
};

}  // namespace game
