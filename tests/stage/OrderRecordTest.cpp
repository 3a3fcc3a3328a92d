#include <gtest/gtest.h>

#include <memory>

#include "core/Extensions.h"
#include "data/Food_Data.h"
#include "stage/Order.h"

namespace game {
namespace {

TEST(OrderRecordTest, APortionCopyHasItsOwnUnlearnedDishAndNoEarnings) {
  Order order;
  EXPECT_EQ(order.data, Order::Order_data::None);
  EXPECT_TRUE(order.directOrder);
  EXPECT_EQ(order.count, 0);

  order.data = Order::Order_data::Order;
  order.directOrder = false;
  order.count = 3;
  order.food = std::make_shared<Food_Data>();
  order.food->foodNum = 4;
  order.food->foodLevel = 7;
  order.food->isLearn = true;
  order.food->isPerfect = true;
  order.totalPrice = std::make_shared<CustomNumeric>(Extensions::ToNumeric("12a"));

  Order portion(order);
  EXPECT_EQ(portion.data, Order::Order_data::Order);
  EXPECT_FALSE(portion.directOrder);
  EXPECT_EQ(portion.count, 3);
  EXPECT_EQ(portion.totalPrice, nullptr);
  ASSERT_NE(portion.food, nullptr);
  EXPECT_NE(portion.food, order.food);
  EXPECT_EQ(portion.food->foodNum, 4);
  EXPECT_EQ(portion.food->foodLevel, 7);
  EXPECT_TRUE(portion.food->isPerfect);
  EXPECT_FALSE(portion.food->isLearn);
  EXPECT_EQ(portion.food->sellPrice, order.food->sellPrice);  // money is never changed in place

  // Marking the portion's dish leaves the menu entry alone.
  portion.food->isPerfect = false;
  EXPECT_TRUE(order.food->isPerfect);

  Order empty;
  EXPECT_EQ(Order(empty).food, nullptr);
}

}  // namespace
}  // namespace game
