/*
 * Refills the day's picks and backdates the last ad pick by fifteen minutes, in UTC.
 */
#include "data/RShopBag.h"

#include "data/SaveEnvironment.h"
#include "engine/TimeSpan.h"

namespace game {

void RShopBag::ResetData() {
  freeCount = 1;
  adCount = 3;
  adPickTime = SaveEnvironment::UtcNow() - engine::TimeSpan(0, 15, 0);
}

}  // namespace game
