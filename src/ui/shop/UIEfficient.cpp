#include "ui/shop/UIEfficient.h"

namespace game {

float UIEfficient::BalloonGauge(int count, int period) {
  // With a period of one every balloon is special.
  if (period <= 1) return 1.0f;
  const int step = ((count % period) + period) % period;
  return static_cast<float>(step) / static_cast<float>(period - 1);
}

}  // namespace game
