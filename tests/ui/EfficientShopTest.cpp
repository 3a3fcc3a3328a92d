#include <gtest/gtest.h>

#include <vector>

#include "ui/shop/UIEfficient.h"

namespace game {
namespace {

TEST(EfficientShop, BalloonGaugeFillsTowardTheSpecialBalloon) {
  struct Case {
    int count;
    int period;
    float gauge;
  };
  // With the usual period of six the gauge moves a fifth per start and is full at 5, 11...
  for (const Case& c : std::vector<Case>{{0, 6, 0.0f},
                                         {1, 6, 0.2f},
                                         {5, 6, 1.0f},
                                         {11, 6, 1.0f},
                                         {12, 6, 0.0f},
                                         {2, 3, 1.0f},
                                         {3, 3, 0.0f},
                                         {4, 1, 1.0f}}) {
    SCOPED_TRACE(::testing::Message() << c.count << " of " << c.period);
    EXPECT_FLOAT_EQ(UIEfficient::BalloonGauge(c.count, c.period), c.gauge);
  }
}

}  // namespace
}  // namespace game
