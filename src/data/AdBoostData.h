#pragma once

#include "data/AdData.h"
#include "engine/DateTime.h"

namespace game {

// The income boost earned by watching ads.
class AdBoostData : public AdData {
 public:
  engine::DateTime endTime;
  float priceM = 0.0f;
  int baseTime = 0;  // seconds per ad
};

}  // namespace game
