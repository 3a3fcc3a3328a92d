#pragma once

#include "engine/Behaviour.h"

namespace game {

// The terms-consent pop-up. It lies inactive in the first scene until the data manager
// activates it; confirming accepts the terms.
class PopupGameService : public engine::Behaviour {
 public:
  // The confirm control.
  void OnClickConfirm();
};

}  // namespace game
