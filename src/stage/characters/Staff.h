#pragma once

#include <functional>
#include <memory>

#include "core/CustomNumeric.h"
#include "data/Food_Data.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "stage/Order.h"
#include "stage/characters/Character.h"

namespace game {

class TargetMove;

// What kitchen and hall staff share: the order in hand, the carried dish with its price
// label, and the hand-off to a rest spot once a job has ended.
class Staff : public Character {
 public:
  std::shared_ptr<Order> order;
  std::shared_ptr<Food_Data> food;
  std::shared_ptr<CustomNumeric> totalPrice;
  engine::Ref<engine::GameObject> foodObject;
  engine::Ref<engine::Text> price;
  engine::Ref<engine::Transform> dollarImg;

  // The help character's remaining working time; unset for every other figure. Once it is
  // below zero the figure takes no new work but finishes what it holds.
  std::function<double()> helpRemainTime;

  // The carried dish is fitted into this box, in the sprite's pixels.
  static constexpr float kFoodWidth = 75;
  static constexpr float kFoodHeight = 90;

  void Del_Food();

 protected:
  void Awake() override;
  void Start() override;

  // Shows `dish` over the head with the price; the sparkle is shown for a perfect dish and,
  // when `play`, played.
  void ShowFood(const Food_Data& dish, const CustomNumeric& amount, bool play);
  bool HelpTimeIsOver() const;
  // A job has just ended: walk to a free rest spot, queued before the figure is freed so
  // that the runner still waiting on the job's last pause picks the walk up.
  void GoToRest();
  // The shared start of both roles' decision step: a figure back from a job goes to rest;
  // only an idle (or resting-walk) figure with an empty queue looks for work.
  bool ReadyForNextAction();
  // Stops a walk to a rest spot so that the figure can take the work it found.
  void BreakOffRest();

  engine::Ref<TargetMove> _targetMove;
  engine::Ref<engine::ParticleSystem> _perfectFood;
  engine::Ref<engine::SpriteRenderer> _foodRenderer;
};

}  // namespace game
