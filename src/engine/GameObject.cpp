#include "engine/GameObject.h"

#include "engine/Collider2D.h"
#include "engine/ComponentRegistry.h"
#include "engine/World.h"

namespace engine {

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->UpdateActiveInHierarchy(*this);
}

void GameObject::SetLayer(std::string layer) {
  if (layer == layer_) return;
  layer_ = std::move(layer);
  // Collider queries pick by layer: what was worked out from the colliders is renewed.
  if (GetComponent<Collider2D>() != nullptr) {
    world_->Extension<ComponentRegistry<Collider2D>>().Touch();
  }
}

bool GameObject::IsPersistent() const {
  return scene_ == World::kPersistentScene;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  world_->AttachComponent(*this, std::move(component));
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  return World::Current().Find(nameOrPath);
}

}  // namespace engine
