#include "stage/characters/Character.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "stage/StageManager.h"
#include "stage/characters/TargetMove.h"

namespace game {

void Character::Awake() {
  // Looked up, not made: a figure never creates the managers of its scene.
  dataMgr = DataManager::CheckInstance();
  stageMgr = StageManager::CheckInstance();
  targetMove_ = GetComponent<TargetMove>();
  lastPosition = GetTransform().Position();
  characterUpgradeData = std::make_shared<CharUpData>();
  if (engine::Transform* img = GetTransform().Find("Character/specialImg")) {
    specialImg = &img->GetGameObject();
  }
}

void Character::Start() {
  state = Character_State::idle;
  SetPosition_Order();
}

void Character::Update() {}

TargetMove* Character::GetTargetMove() {
  if (!targetMove_) targetMove_ = GetComponent<TargetMove>();
  return targetMove_.Get();
}

void Character::EnqueueAction(IAction* action) {
  if (action == nullptr) return;
  auto* owner = dynamic_cast<engine::Behaviour*>(action);
  actions.push_back({engine::Ref<engine::Behaviour>(owner != nullptr ? owner : this), action});
  if (actions.size() == 1 && state == Character_State::idle) {
    std::erase_if(runners_, [](const engine::RoutineHandle& r) { return !r.IsRunning(); });
    engine::RoutineHandle runner = StartCoroutine(DequeueAndExecute());
    if (runner) runners_.push_back(runner);
  }
}

engine::Routine Character::DequeueAndExecute() {
  while (!actions.empty()) {
    if (state != Character_State::idle) {
      co_await engine::NextFrame{};
      continue;
    }
    QueuedAction next = actions.front();
    actions.pop_front();
    engine::Behaviour* owner = next.owner.Get();
    if (owner == nullptr) continue;
    engine::RoutineHandle run = owner->StartCoroutine(next.action->Execute());
    // A stopped action never ends, so a runner waiting on it never goes on (StopWalk ends
    // such runners).
    co_await run;
  }
}

void Character::StopWalk() {
  if (TargetMove* walk = GetTargetMove()) walk->StopAllCoroutines();
  for (engine::RoutineHandle& runner : runners_) {
    const auto& s = runner.State();
    if (runner.IsRunning() && s->wait == engine::RoutineWait::Routine && s->awaited &&
        s->awaited->stopped) {
      StopCoroutine(runner);
    }
  }
  std::erase_if(runners_, [](const engine::RoutineHandle& r) { return !r.IsRunning(); });
}

void Character::SetPosition_Order() {
  if (!shadowTransform) return;
  sortingOrder_ = SortingOrderFor(shadowTransform->Position().y);
}

void Character::SetPositionSortingOrder() {
  if (!shadowTransform) return;
  sortingOrder_ = SortingOrderFor(shadowTransform->Position().y);
}

void Character::SetSpecialAddImg(bool isVisible) {
  if (engine::GameObject* img = specialImg.Get()) img->SetActive(isVisible);
}

}  // namespace game
