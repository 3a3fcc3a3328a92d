#include "stage/characters/CharacterCostume.h"

#include <string_view>

#include "engine/GameObject.h"

namespace game {

void CharacterCostume::Awake() {
  std::array<engine::Ref<engine::SpriteRenderer>*, 6> layers = {
      &hat, &hatBack, &tunic, &tunicBack, &tunicFront, &accessory};
  for (engine::SpriteRenderer* r : GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    const std::string& name = r->GetGameObject().Name();
    for (size_t i = 0; i < kLayerNames.size(); ++i) {
      if (!*layers[i] && name == std::string_view(kLayerNames[i])) *layers[i] = r;
    }
  }
}

void CharacterCostume::SetCostume(const Costume_Data* costumeData) {
  if (costumeData == nullptr) return;
  if (costumeData->slot < 1 || costumeData->slot > kSlotCount) return;
  // The pictures come from the costume look table, which the costume manager does not read
  // yet; until then the wardrobe keeps what is worn and the layers keep their pictures.
  worn_[costumeData->slot - 1] = *costumeData;
}

void CharacterCostume::UnEquip() {
  for (engine::SpriteRenderer* layer : {hat.Get(), hatBack.Get(), tunic.Get(), tunicBack.Get(),
                                        tunicFront.Get(), accessory.Get()}) {
    if (layer != nullptr) layer->SetSprite(nullptr);
  }
  worn_.fill(std::nullopt);
}

const Costume_Data* CharacterCostume::Worn(int slot) const {
  if (slot < 1 || slot > kSlotCount || !worn_[slot - 1]) return nullptr;
  return &*worn_[slot - 1];
}

}  // namespace game
