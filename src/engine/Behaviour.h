#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace engine {

// A component with steps the world calls: Awake once when its object is first
// active, OnEnable at every activation, Start once before its first Update
// (only while enabled), Update and LateUpdate every frame while enabled,
// OnDisable, OnDestroy, and the application's pause and quit.
class Behaviour : public Component {
 public:
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an active object, and its OnEnable has run.
  bool IsActiveAndEnabled() const { return live_; }

  // Runs the routine's first segment at once. Routines belong to this
  // behaviour: they stop when its object is deactivated or destroyed.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // For an Update that a class must have but that does nothing: the frame stops visiting this
  // behaviour's Update for good, as it does for a class without one.
  void LeaveUpdates();

 private:
  friend class World;
  friend class RoutineScheduler;

  // A class without its own Update or LateUpdate lands in these: the first call takes the
  // behaviour off the world's list of that step, so a frame never visits it again. Private,
  // so that only the world's virtual call reaches them and no override can call them.
  virtual void Update();
  virtual void LateUpdate();

  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;
  bool inStartQueue_ = false;
  size_t listIndex_ = 0;   // slot in the world's creation-ordered list of behaviours
  uint64_t creation_ = 0;  // place in creation order, for the per-step lists
  // Per frame step (Update, LateUpdate): whether the class has it, and where the behaviour
  // stands in the world's list of that step while it is listed.
  struct StepSlot {
    bool none = false;
    bool listed = false;
    size_t index = 0;
  };
  StepSlot steps_[2];
  std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace engine
