#pragma once

#include "core/Singleton.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace game {

// The new-menu reward offer: gems for watching an ad, offered for the time a gem bubble has
// left. It lives with its scene.
//
// Until the offer screen is built it only keeps what it was offered.
class PopupOpenReward : public Singleton<PopupOpenReward> {
 public:
  void SetMenuReward(int remainTime, int gem, engine::GameObject* bubble) {
    offeredSeconds = remainTime;
    offeredGems = gem;
    this->bubble = bubble;
  }

  int offeredSeconds = 0;
  int offeredGems = 0;
  engine::Ref<engine::GameObject> bubble;

 protected:
  // Scene-local: the base step is left out on purpose.
  void Awake() override {}
};

}  // namespace game
