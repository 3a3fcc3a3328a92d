#pragma once

#include <type_traits>

#include "core/CustomNumeric.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

// A flying reward icon: money or a gem that flies along a curve from where a reward was
// earned to its counter, then hides and waits to be flown again.
//
// So far it flies between two screen points (the HUD's flights); the world flights and the
// sounds come with the stage's reward effects.
class ObjectEffect : public engine::Behaviour {
 public:
  static constexpr float kMoneySeconds = 1.5f;
  static constexpr float kGemSeconds = 1.2f;

  // T is int for gems, CustomNumeric for money; the value itself is not shown.
  template <class T>
  void MoveSCToSCTarget(const T& /*value*/, engine::Transform* start, engine::Transform* target) {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, CustomNumeric>);
    Fly(std::is_same_v<T, int>, start, target);
  }
  void Fly(bool gems, engine::Transform* start, engine::Transform* target);

 private:
  engine::Routine Flight(engine::Vector3 from, engine::Vector3 control, float seconds);

  engine::Ref<engine::Transform> target_;
  engine::RoutineHandle flight_;
};

}  // namespace game
