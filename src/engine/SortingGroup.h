#pragma once

#include <string>

#include "engine/Behaviour.h"

namespace engine {

// Draws every renderer under its object as one block at its own sorting layer and order;
// inside the block the renderers keep their own orders.
class SortingGroup : public Behaviour {
 public:
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  const std::string& SortingLayerName() const { return sortingLayer_; }
  void SetSortingLayerName(std::string name) { sortingLayer_ = std::move(name); }

 private:
  int sortingOrder_ = 0;
  std::string sortingLayer_ = "Default";
};

}  // namespace engine
