#include "stage/Bg_Order.h"

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "stage/FloorDepth.h"

namespace game {

void Bg_Order::Set_Bg_Object_Order() {
  const float y = GetTransform().Position().y;
  for (engine::Transform* child : GetTransform().Children()) {
    auto* sprite = child->GetGameObject().GetComponent<engine::SpriteRenderer>();
    if (sprite == nullptr) continue;
    const float bottom = FloorDepth::BottomOf(y, *child);
    sprite->SetSortingOrder(sprite->SortingOrder() + FloorDepth::Order(bottom, -1000));
  }
}

}  // namespace game
