#pragma once

#include <string>

#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SortingGroup.h"
#include "engine/Text.h"

namespace game {

class SoundManager;

// The sale amount that pops up over a guest. It hides itself once its animation has played,
// and is then free for the next pop-up.
class RewardEffect : public engine::Behaviour {
 public:
  SoundManager* soundMgr = nullptr;
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::SortingGroup> orderGroup;
  engine::Ref<engine::Animator> animator;

  void SetOrderInLayer(int order);
  void SetText(const std::string& text);
  void StartEffect();

 protected:
  void Awake() override;

 private:
  engine::Routine Effect();
};

}  // namespace game
