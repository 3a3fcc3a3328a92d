#pragma once

#include "data/DailyResetData.h"

namespace game {

// Whether today's business-trip reward was taken.
class RBusinessTrip : public DailyResetData {
 public:
  bool tripReward = false;

  void ResetData() override { tripReward = false; }
};

}  // namespace game
