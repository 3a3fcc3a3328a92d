#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/Object.h"

namespace engine {

// Weak handle to a game object or component: empty (and == nullptr) once the
// object has been destroyed. It holds no count (see ObjectLife), so it is trivially
// copyable and destructible.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {
    if (!object) return;
    ObjectLife& life = static_cast<Object*>(object)->Life();
    life_ = &life;
    generation_ = life.generation;
  }
  template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : life_(other.life_), generation_(other.generation_) {}

  T* Get() const {
    if (!life_ || life_->generation != generation_ || !life_->object) return nullptr;
    return static_cast<T*>(life_->object);
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator T*() const { return Get(); }

  void Reset() { life_ = nullptr; }

  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  template <typename U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return static_cast<const void*>(a.Get()) == static_cast<const void*>(b.Get());
  }

 private:
  template <typename U>
  friend class Ref;
  ObjectLife* life_ = nullptr;
  uint64_t generation_ = 0;
};

}  // namespace engine
