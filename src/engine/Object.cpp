#include "engine/Object.h"

namespace engine {

Object::~Object() {
  if (life_) life_->object = nullptr;
}

const std::shared_ptr<ObjectLife>& Object::Life() {
  if (!life_) life_ = std::make_shared<ObjectLife>(ObjectLife{this});
  return life_;
}

}  // namespace engine
