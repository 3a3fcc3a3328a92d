#pragma once

#include "engine/Behaviour.h"

namespace game {

// An animation's sound hook.
class ObjectSound : public engine::Behaviour {
 public:
  void PlayOpenSound();
};

}  // namespace game
