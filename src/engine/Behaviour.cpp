#include "engine/Behaviour.h"

#include "engine/Log.h"
#include "engine/TypeName.h"
#include "engine/World.h"

namespace engine {

void Behaviour::Update() {
  LeaveUpdates();
}

void Behaviour::LeaveUpdates() {
  GetWorld().DropFromStep(*this, World::kUpdate);
}

void Behaviour::LateUpdate() {
  GetWorld().DropFromStep(*this, World::kLateUpdate);
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!GetGameObject().ActiveInHierarchy()) return;
  if (enabled) {
    GetWorld().Activate(*this);
  } else {
    GetWorld().Deactivate(*this);
  }
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  if (!GetGameObject().ActiveInHierarchy()) {
    Log::Warning("Routine of {} not started: '{}' is inactive", TypeName(typeid(*this)), Name());
    return {};
  }
  return GetWorld().GetRoutines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
  if (handle) GetWorld().GetRoutines().Stop(handle.State());
}

void Behaviour::StopAllCoroutines() {
  auto mine = std::move(routines_);
  routines_.clear();
  for (auto& state : mine) GetWorld().GetRoutines().Stop(state);
}

}  // namespace engine
