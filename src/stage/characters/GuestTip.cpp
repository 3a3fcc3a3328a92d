/*
 * Draws once to decide whether a guest tips, then sizes the tip from the food price and the
 * player's toys.
 */
#include "stage/characters/GuestTip.h"

#include <memory>

#include "data/DataManager.h"
#include "data/Toy_Data.h"
#include "data/Toy_Type.h"
#include "economy/AddDataManager.h"
#include "economy/Toy.h"

namespace game {

std::optional<CustomNumeric> GuestTip::Roll(engine::World& world, const CustomNumeric& foodPrice) {
  AddDataManager* add = AddDataManager::getInstance();
  const Toy* row = add->GetToyBase(static_cast<int>(Toy_Type::Tip_Percent));
  std::shared_ptr<Toy_Data> owned = add->GetUserToy(Toy_Type::Tip_Percent);
  if (row == nullptr || !owned) return std::nullopt;
  // Level 1 gives the base value and each further level adds one upgrade, in percent: value 10,
  // upgrade 2 and level 3 give (10 + 2 × 2) × 0.01 = 0.14.
  float chance = (row->value + row->upgrade_value * static_cast<float>(owned->level - 1)) * 0.01f;
  if (DataManager::getInstance()->GetTutorialStep() == kTutorialTipStep) chance += 1.0f;
  if (world.GetRandom().Value() >= chance) return std::nullopt;
  CustomNumeric tip = foodPrice * kTipFactor;
  // The tip-price toy counts only when the player owns it, for boats as for seated guests.
  if (std::shared_ptr<Toy_Data> price = add->GetUserToy(Toy_Type::Tip_Price)) {
    tip = tip * price->value;
  }
  return tip;
}

}  // namespace game
