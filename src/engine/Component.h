#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

class GameObject;
class Transform;
class World;

// A part attached to one game object. Plain components (records drawn by a
// renderer, colliders) have no steps; Behaviour adds them.
class Component : public Object {
 public:
  GameObject& GetGameObject() const { return *gameObject_; }
  Transform& GetTransform() const;
  World& GetWorld() const;
  const std::string& Name() const;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
};

}  // namespace engine

// The look-up templates above are defined with GameObject.
#include "engine/Transform.h"
