#pragma once

#include <memory>
#include <vector>

namespace game {

class Order;

// What the staff ask of a seated guest or a drive-through boat: the roles of both take
// their orders and their dishes through it, so that the staff need not know which is which
// beyond the figure's type.
class IGuest {
 public:
  virtual ~IGuest() = default;
  // A guest's order was taken: the first portion, and the bubble's dish and quantity.
  virtual void SetCurrentOrder(std::shared_ptr<Order> first, int foodNum, int count) = 0;
  // A boat's order was taken: one entry per dish, with its quantity in `count`.
  virtual void SetCurrentOrders(std::vector<std::shared_ptr<Order>> entries) = 0;
  // One portion handed over, after it has been paid.
  virtual void FoodReceive(const std::shared_ptr<Order>& order) = 0;
};

}  // namespace game
