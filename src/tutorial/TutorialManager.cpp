#include "tutorial/TutorialManager.h"

#include "data/DataManager.h"
#include "stage/StageManager.h"

namespace game {

void TutorialManager::PlayStep(int currentStep) {
  if (StageManager* stage = StageManager::CheckInstance()) stage->DelOfflinePrice();
  // A step asked for during another step's script is dropped, not queued.
  if (IsRunningTutorial()) return;
  playedSteps.push_back(currentStep);
  if (HasScript(currentStep)) runningStep_ = currentStep;
}

bool TutorialManager::IsRunningTutorial() const {
  if (!runningStep_) return false;
  const DataManager* data = DataManager::CheckInstance();
  return data != nullptr && data->GetTutorialStep() == *runningStep_;
}

}  // namespace game
