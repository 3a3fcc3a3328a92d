#pragma once

#include "engine/Behaviour.h"

namespace game {

// The HUD of the stage scene. It registers itself with the stage manager when it wakes, so
// that every change of money, gems and benefits reaches it through StageManager::UpdateMainUI.
//
// Until the screens land it draws nothing; the redraw is virtual so that a stand-in HUD can
// watch the requests.
class UIMain : public engine::Behaviour {
 public:
  // Redraws the counters and labels from the player state.
  virtual void UpdateMainUI() {}
  // Starts the roaming ad-reward cycle when the HUD has its button and no cycle runs.
  virtual void AdRewardStart(bool isFirst) { (void)isFirst; }

 protected:
  void Awake() override;
};

}  // namespace game
