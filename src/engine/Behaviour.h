#pragma once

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
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class World;
  friend class RoutineScheduler;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;
  bool inStartQueue_ = false;
  size_t listIndex_ = 0;  // slot in the world's creation-ordered update list
  std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace engine
