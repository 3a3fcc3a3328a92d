#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "core/Singleton.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace game {

// The scripted tutorial of the play scene; it lives with the stage scene. So far it holds
// the highlight slots and takes step requests; the step scripts come with the tutorial.
class TutorialManager : public Singleton<TutorialManager> {
 public:
  static constexpr std::size_t kTargetCount = 17;

  // Closes the offline-earnings screen, then starts the script of a step unless one runs.
  // Until the scripts exist, a started step is kept, in the order asked, and counts as
  // running until the saved step moves on from it, as a script's end moves it.
  void PlayStep(int currentStep);
  bool IsRunningTutorial() const;

  // The highlight slots: objects that screens and world objects point the spotlight at.
  std::array<engine::Ref<engine::Transform>, kTargetCount> targets;
  // The touch gate of every button and of the pop-ups' outside taps; step scripts close it
  // while they lead the player.
  bool isTouchEnabled = true;
  // The guide bar over the HUD, set in the scene; the HUD hides it once the goal is reached.
  engine::Ref<engine::GameObject> guide;
  std::vector<int> playedSteps;

 protected:
  // Scene-local: the base step is left out on purpose.
  void Awake() override {}

 private:
  // Steps 13 and 14 and those after the last have no script, so nothing runs for them.
  static bool HasScript(int step) { return step >= 0 && step <= 18 && step != 13 && step != 14; }

  std::optional<int> runningStep_;
};

}  // namespace game
