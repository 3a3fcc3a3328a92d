#pragma once

namespace game {

// A saved location pass.
struct Pass {
  int localNum = 0;
  int rewardFreeStage = 0;
  int rewardPremiumStage = 0;
  bool isPremium = false;
};

}  // namespace game
