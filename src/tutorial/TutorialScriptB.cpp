#include <memory>

#include "data/DataManager.h"
#include "data/Efficient.h"
#include "stage/MainCamera.h"
#include "tutorial/TutorialManager.h"

namespace game {

// Script B: the step scripts of players in group "B".
engine::Routine TutorialManager::StartTutorial(int step) {
  if (step == 13 || step == 14 || step < 0 || step > kLastStep) co_return;
  if (step == 15) {
    DataManager* data = DataManager::CheckInstance();
    auto item = std::make_shared<Efficient>();
    item->idx = 3;
    item->count = 1;
    data->AddUserEfficientData(item);
    tStep = 16;
    data->SetTutorialStep(16);
    if (MainCamera* cam = Camera()) cam->isTouchEnabled = true;
    isTouchEnabled = true;
    runningTutorial = {};
    PlayStep(data->GetTutorialStep());
    co_return;
  }
  co_await StandInScript(step);
}

}  // namespace game
