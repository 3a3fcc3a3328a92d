#pragma once

#include <string>
#include <vector>

namespace engine {

// A call an animation makes when its state's time passes a point: the named method on
// the animator's object (see AnimationEventReceiver).
struct AnimationEvent {
  float normalizedTime = 0;
  std::string function;
  std::string stringParameter{};
};

struct AnimatorState {
  std::string name;
  // Seconds of one play of the state's clip.
  float length = 1;
  bool loop = false;
  float speed = 1;
  std::vector<AnimationEvent> events{};
};

struct AnimatorCondition {
  std::string parameter;
  bool value = true;
};

// A move from one state (or from any state when `from` is empty) to another when every
// condition holds and, with an exit time, once the current state's normalised time has
// reached it.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions{};
  bool hasExitTime = false;
  float exitTime = 1;
  // For transitions from any state: whether one may restart the state it leads to.
  bool canTransitionToSelf = false;
};

struct AnimatorParameter {
  std::string name;
  bool defaultValue = false;
};

// The state machine an animator runs, as data: one layer of states, the first one (or the
// named default) entered at start, bool parameters and the transitions between states.
struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters{};
  std::vector<AnimatorState> states{};
  std::vector<AnimatorTransition> transitions{};
  std::string defaultState{};
};

}  // namespace engine
