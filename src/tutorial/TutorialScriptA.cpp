#include "tutorial/TutorialManager.h"

namespace game {

// Script A: the step scripts of every group but "B".
engine::Routine TutorialManager::StartABTutorial(int step) {
  SetTutorialGuide("tutorial_guide_101", "", false);
  if (step == 13 || step == 14 || step < 0 || step > kLastStep) co_return;
  // Step 15 is the same in both scripts.
  if (step == 15) {
    co_await StartTutorial(step);
    co_return;
  }
  co_await StandInScript(step);
}

}  // namespace game
