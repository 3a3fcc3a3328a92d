#pragma once

#include "data/DailyResetData.h"
#include "engine/DateTime.h"

namespace game {

// Today's free and ad shopping-bag picks.
class RShopBag : public DailyResetData {
 public:
  int freeCount = 0;
  int adCount = 0;
  engine::DateTime adPickTime;

  // One free pick, three ad picks, and the last ad pick far enough back that the next one
  // is allowed at once.
  void ResetData() override;
};

}  // namespace game
