#include "engine/GameObject.h"

#include "engine/World.h"

namespace engine {

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->UpdateActiveInHierarchy(*this);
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
