#pragma once

#include <memory>

#include "engine/AnimatorController.h"

namespace game {

// The figures' animator controller as data: the ten flags the figures set, the states they
// name ("idle", "walk", "balloon", "sleeping") and the ones the flags lead to. An idle
// figure falls asleep by itself after kSleepSeconds.
class CharacterAnimation {
 public:
  static constexpr float kSleepSeconds = 8.0f;

  static std::shared_ptr<const engine::AnimatorController> Controller();
};

}  // namespace game
