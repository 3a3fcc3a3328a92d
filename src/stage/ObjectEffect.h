#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "core/CustomNumeric.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class SoundManager;

// A flying reward icon: money or a gem that flies along a curve from where a reward was
// earned to its counter, then hides and waits to be flown again. The icons are decoration:
// the reward is paid before they start and their arrival changes nothing.
//
// T is int for gems and CustomNumeric for money; the value itself is not read.
class ObjectEffect : public engine::Behaviour {
 public:
  static constexpr float kMoneySeconds = 1.5f;
  static constexpr float kGemSeconds = 1.2f;
  // Each flight lasts its base time give or take this much, so that arrivals spread.
  static constexpr float kSecondsSpread = 0.2f;
  // The furthest the curve bows sideways, in the icon's units.
  static constexpr int kBowSteps = 50;

  // Where the control point may fall: h picks the side, v how far along the way (below 0:
  // first away from the target).
  struct Band {
    float horizontalMin, horizontalMax;
    float verticalMin1, verticalMin2;
    float verticalMax1, verticalMax2;
  };
  static constexpr Band kWide{-1, 1, -1, -1, 0, 0.5f};
  static constexpr Band kNarrow{-1, 1, -0.5f, -0.5f, 0, 0};

  // From a world object (seen by the main camera) to a screen element seen by `camera`.
  template <class T>
  void MoveToTarget(const T&, engine::Transform* start, engine::Transform* target,
                    const engine::Camera* camera) {
    Start(IsGem<T>(), start, target, Space::MainCamera, camera, kWide);
  }
  // Between two screen elements of the icon's own space.
  template <class T>
  void MoveSCToSCTarget(const T&, engine::Transform* start, engine::Transform* target) {
    Start(IsGem<T>(), start, target, Space::Same, nullptr, kWide);
  }
  // From a screen element to a screen element seen by `camera`.
  template <class T>
  void MoveUIToSCTarget(const T&, engine::Transform* start, engine::Transform* target,
                        const engine::Camera* camera) {
    Start(IsGem<T>(), start, target, Space::Same, camera, kWide);
  }
  // Between two screen elements, on a flatter curve; the camera is not used.
  template <class T>
  void MoveUIToUITarget(const T&, engine::Transform* start, engine::Transform* target,
                        const engine::Camera* /*camera*/) {
    Start(IsGem<T>(), start, target, Space::Same, nullptr, kNarrow);
  }

  static engine::Vector3 CalculateBezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1,
                                              engine::Vector3 p2);
  engine::Vector3 CalculateBezierRandomControlPoint(engine::Vector3 start, engine::Vector3 end,
                                                    const Band& band);
  // The flight itself; a routine of the icon that hides it on arrival.
  engine::Routine MoveAlongBezierCurve(engine::Vector3 start, engine::Vector3 control,
                                       engine::Vector3 end, float duration);

  // The one pool loop of every flight: starts `count` flights with `fly`, on hidden icons of
  // `pool` first, in pool order, then on new "Object/goods" icons made under `parent` and
  // appended to the pool. Returns the flights started (fewer only when no icon can be made).
  static int FlyFromPool(std::vector<engine::Ref<engine::GameObject>>& pool,
                         engine::Transform* parent, int count,
                         const std::function<void(ObjectEffect&)>& fly);

 protected:
  void Awake() override;

 private:
  enum class Space { Same, MainCamera };
  template <class T>
  static constexpr bool IsGem() {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, CustomNumeric>);
    return std::is_same_v<T, int>;
  }
  void Start(bool gems, engine::Transform* start, engine::Transform* target, Space startSpace,
             const engine::Camera* targetCamera, const Band& band);

  SoundManager* soundMgr = nullptr;
  engine::RoutineHandle flight_;
};

}  // namespace game
