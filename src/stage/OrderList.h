#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "stage/Order.h"

namespace game {

// The stage's dish orders, oldest first, with a count of its changes: idle chefs ask at
// every frame whether a listed order fits a free bench, and while the list is as it was the
// answer is as well. Every access that could change the list or an entry in place counts as
// a change; reading through a const list does not.
class OrderList {
 public:
  using Entries = std::vector<std::shared_ptr<Order>>;
  using value_type = Entries::value_type;
  using iterator = Entries::iterator;
  using const_iterator = Entries::const_iterator;

  OrderList() = default;
  OrderList(std::initializer_list<std::shared_ptr<Order>> entries) : entries_(entries) {}

  std::uint64_t Revision() const { return revision_; }
  const Entries& All() const { return entries_; }

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  const value_type& operator[](std::size_t i) const { return entries_[i]; }
  const value_type& front() const { return entries_.front(); }
  const value_type& back() const { return entries_.back(); }

  iterator begin() { return Changed().begin(); }
  iterator end() { return Changed().end(); }
  value_type& operator[](std::size_t i) { return Changed()[i]; }
  value_type& front() { return Changed().front(); }
  value_type& back() { return Changed().back(); }
  void push_back(value_type order) { Changed().push_back(std::move(order)); }
  iterator erase(const_iterator at) { return Changed().erase(at); }
  void clear() { Changed().clear(); }

  friend bool operator==(const OrderList& a, const Entries& b) { return a.entries_ == b; }
  friend bool operator==(const OrderList& a, const OrderList& b) {
    return a.entries_ == b.entries_;
  }

 private:
  Entries& Changed() {
    ++revision_;
    return entries_;
  }

  Entries entries_;
  std::uint64_t revision_ = 0;
};

}  // namespace game
