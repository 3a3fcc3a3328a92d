#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AnimatorController.h"
#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

// What an animator reports of its current state.
struct AnimatorStateInfo {
  std::string name;
  int shortNameHash = 0;
  // 0 at the start, 1 after one play of the clip; keeps rising while the state stays.
  float normalizedTime = 0;
  float length = 0;
  bool loop = false;
  // No controller: the animator is in no real state. It reads as finished (time 1) and as
  // any state asked about, so code waiting on a state or its end goes on.
  bool missingController = false;

  bool IsName(std::string_view stateName) const { return missingController || name == stateName; }
};

// Runs an AnimatorController once a frame in the frame's animation phase, after
// LateUpdate: first the transitions whose conditions hold (a parameter set during the
// frame shows in the state that same evaluation), else the state's time moves on by the
// frame's scaled time and raises the events it passes. Showing the object again starts
// over from the default state with default parameters. One layer (0).
class Animator : public Behaviour {
 public:
  static int StringToHash(std::string_view name);

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }
  bool HasController() const { return controller_ != nullptr; }

  // Unknown parameters are logged and ignored.
  void SetBool(std::string_view name, bool value);
  void SetBool(int hash, bool value);
  bool GetBool(std::string_view name) const;
  bool GetBool(int hash) const;

  // Enters the state at once at the given normalised time; an unknown state is logged and
  // changes nothing.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // Whether the controller has a state of that name (false without a controller).
  bool HasState(std::string_view state) const { return Find(state) != nullptr; }
  // GetCurrentAnimatorStateInfo(0).IsName(stateName) without making the record: for the
  // figures that ask every frame.
  bool IsInState(std::string_view stateName) const;

  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  // For tests: the current state's clip ends at once (normalised time 1, events up to there
  // raised); transitions waiting on its end fire at the next evaluation.
  void FinishCurrentState();
  // One evaluation with the given scaled seconds; the frame loop calls it.
  void Evaluate(double deltaTime);

  uint64_t Sequence() const { return sequence_.Value(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  const AnimatorState* Find(std::string_view name) const;
  void Enter(const AnimatorState* state, float normalizedTime);
  void ResetToDefault();
  bool TryTransition();
  bool Holds(const AnimatorTransition& t) const;
  void AdvanceTo(double newTime);
  void RaiseEvent(const AnimationEvent& event);
  int ParameterIndex(int hash) const;
  double NormalizedOf(double seconds) const;

  CreationOrder sequence_;
  std::shared_ptr<const AnimatorController> controller_;
  std::vector<int> paramHashes_;
  std::vector<bool> params_;
  const AnimatorState* current_ = nullptr;
  double time_ = 0;    // seconds in the current state
  bool fresh_ = true;  // no time has passed in the current state yet
  float speed_ = 1;
};

// A routine's wait until the animator's current state has played to `normalizedTime`, or,
// with a state name, until that state is current and has. Nothing would ever move a wait on
// an animator that is gone, hidden or switched off, that has no controller or no state, or on
// a state its controller lacks: such a wait ends at once instead.
WaitUntil WaitForNormalizedTime(Ref<Animator> animator, float normalizedTime,
                                std::string state = {});

}  // namespace engine
