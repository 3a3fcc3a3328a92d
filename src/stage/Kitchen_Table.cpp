#include "stage/Kitchen_Table.h"

#include "engine/GameObject.h"
#include "engine/SortingGroup.h"
#include "stage/FloorDepth.h"
#include "stage/KitchenFood.h"
#include "stage/NearestAnchor.h"
#include "stage/StageManager.h"

namespace game {

void Kitchen_Table::KitchenTableSet() {
  kitchen = std::make_shared<Kitchen>();
  imgs.clear();
  for (engine::Transform* child : GetTransform().Children()) {
    const engine::GameObject& go = child->GetGameObject();
    const std::string& name = go.Name();
    if (name == kPickup) {
      if (go.ActiveSelf()) kitchen->Pickup.emplace_back(child);
    } else if (name == kFood) {
      kitchen->FoodPlate.emplace_back(child);
    } else if (name == kExpedition) {
      kitchen->Expedition.emplace_back(child);
    } else if (name == kImg) {
      imgs.emplace_back(child);
    }
  }
  SetPosition_Order();
  std::vector<engine::Ref<engine::Transform>> plates = kitchen->FoodPlate;
  for (const auto& plate : plates) SetFoodPlate(plate.Get());
}

void Kitchen_Table::SetPosition_Order() {
  const float y = GetTransform().Position().y;
  float lastBottom = 0;
  for (const auto& ref : imgs) {
    if (engine::Transform* img = ref.Get()) lastBottom = FloorDepth::BottomOf(y, *img);
  }
  sortingOrder = FloorDepth::Order(lastBottom, -1010);
  if (auto* group = GetGameObject().GetComponentInChildren<engine::SortingGroup>(true)) {
    group->SetSortingOrder(sortingOrder);
  }
  if (!kitchen) return;
  for (const auto& ref : kitchen->FoodPlate) {
    engine::Transform* plate = ref.Get();
    if (plate == nullptr) continue;
    if (auto* group = plate->GetGameObject().GetComponentInChildren<engine::SortingGroup>(true)) {
      group->SetSortingOrder(sortingOrder + 1);
    }
  }
}

void Kitchen_Table::SetFoodPlate(engine::Transform* foodTransform) {
  if (foodTransform == nullptr || !kitchen) return;
  auto plate = std::make_shared<KitchenFood>();
  const engine::Vector3 at = foodTransform->Position();
  plate->FPosition = foodTransform;
  plate->PPosition = NearestAnchor(kitchen->Pickup, at).anchor;
  plate->EPosition = NearestAnchor(kitchen->Expedition, at).anchor;
  StageManager::getInstance()->Set_KitchenFood(std::move(plate));
}

}  // namespace game
