#pragma once

#include <array>
#include <optional>

#include "economy/Costume_Data.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"

namespace game {

// A figure's costume wardrobe: the six sprite layers among its children (hat, hat back,
// tunic, tunic back, tunic front, accessory) and the costume row worn in each of the three
// slots (1 hat, 2 tunic, 3 accessory).
class CharacterCostume : public engine::Behaviour {
 public:
  // The layers' object names, in the order of the layers below.
  static constexpr std::array<const char*, 6> kLayerNames = {
      "hat", "hat_back", "tunic", "tunic_back", "tunic_front", "accessory"};
  static constexpr int kSlotCount = 3;

  engine::Ref<engine::SpriteRenderer> hat;
  engine::Ref<engine::SpriteRenderer> hatBack;
  engine::Ref<engine::SpriteRenderer> tunic;
  engine::Ref<engine::SpriteRenderer> tunicBack;
  engine::Ref<engine::SpriteRenderer> tunicFront;
  engine::Ref<engine::SpriteRenderer> accessory;

  // Puts the row on in its slot, over what that slot wore; no row, or a row of no known
  // slot, changes nothing.
  void SetCostume(const Costume_Data* costumeData);
  // Takes every costume off and clears each layer's picture.
  void UnEquip();
  // What the slot (1 to 3) wears; null when it is bare.
  const Costume_Data* Worn(int slot) const;

 protected:
  void Awake() override;

 private:
  std::array<std::optional<Costume_Data>, kSlotCount> worn_;
};

}  // namespace game
