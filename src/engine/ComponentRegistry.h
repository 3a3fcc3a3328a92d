#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class World;

// The live components of one kind in a world (active and enabled), in the order they were
// made, so queries over them answer the same way every run. Kept as a world extension.
template <typename T>
class ComponentRegistry {
 public:
  ComponentRegistry() = default;
  explicit ComponentRegistry(World&) {}

  void Add(T* item) {
    auto at = std::lower_bound(items_.begin(), items_.end(), item,
                               [](T* a, T* b) { return a->Sequence() < b->Sequence(); });
    if (at != items_.end() && *at == item) return;
    items_.insert(at, item);
    ++revision_;
  }
  void Remove(T* item) {
    if (std::erase(items_, item) > 0) ++revision_;
  }
  const std::vector<T*>& Items() const { return items_; }

  // Goes up whenever an item comes or goes, and whenever Touch says that one changed: what
  // was worked out from the items holds while it stays.
  uint64_t Revision() const { return revision_; }
  void Touch() { ++revision_; }
  uint64_t* RevisionCounter() { return &revision_; }

 private:
  std::vector<T*> items_;
  uint64_t revision_ = 0;
};

// Gives each registered component its place in creation order.
inline uint64_t NextComponentSequence() {
  static uint64_t next = 0;
  return ++next;
}

// A component's place in creation order, taken when it is made; its registry sorts by it.
class CreationOrder {
 public:
  uint64_t Value() const { return value_; }

 private:
  uint64_t value_ = NextComponentSequence();
};

}  // namespace engine
