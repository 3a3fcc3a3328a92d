#pragma once

#include <cstdint>

namespace engine {

class Object;

// The record a Ref reads its object through. Records are pooled and never freed, so a handle
// holds no count: copying or destroying one touches nothing, and a handle released more
// often than it was copied (GCC 12 destroys a closure made inside a co_await expression
// twice) cannot free the record under the others. The generation moves on when the object
// goes, so handles made before read as empty even after a new object takes the record.
struct ObjectLife {
  Object* object = nullptr;
  uint64_t generation = 0;
};

// Base of everything a Ref can point to: game objects and components.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // True once Destroy was asked for (the object still lives until the frame ends).
  bool IsDestroying() const { return destroying_; }

  // Its record, taken from the pool on first use: most objects are never held by a Ref.
  ObjectLife& Life();

 private:
  friend class World;
  ObjectLife* life_ = nullptr;
  bool destroying_ = false;
  bool dying_ = false;  // its OnDisable/OnDestroy are running: no second pass
};

}  // namespace engine
