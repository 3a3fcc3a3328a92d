#pragma once

#include <memory>

namespace engine {

class Object;

// Shared by an object and every Ref to it; cleared when the object goes, so that
// handles read as empty instead of dangling.
struct ObjectLife {
  Object* object = nullptr;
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

  const std::shared_ptr<ObjectLife>& Life();

 private:
  friend class World;
  // Made on first use: most objects are never held by a Ref.
  std::shared_ptr<ObjectLife> life_;
  bool destroying_ = false;
  bool dying_ = false;  // its OnDisable/OnDestroy are running: no second pass
};

}  // namespace engine
