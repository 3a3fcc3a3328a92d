#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/Component.h"

namespace engine {

// dynamic_cast from a component to T, for the look-ups by type that run many times a frame:
// a failed dynamic_cast compares type names, and most components a look-up passes are not
// what it looks for. Where T lies in an object depends only on the object's own type, so
// the answer for each type is kept, in a small table per T and thread.
template <typename T>
T* ComponentAs(Component* c) {
  if (c == nullptr) return nullptr;
  struct Kept {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool is = false;
  };
  static thread_local Kept kept[64];
  const std::type_info* type = &typeid(*c);
  Kept& k = kept[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
  if (k.type != type) {
    T* t = dynamic_cast<T*>(c);
    k.type = type;
    k.is = t != nullptr;
    k.offset = t != nullptr ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
    return t;
  }
  if (!k.is) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + k.offset);
}

}  // namespace engine
