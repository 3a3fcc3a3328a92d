#pragma once

#include "economy/CostumeAbilityType.h"

namespace game {

// An ability computed from costumes; every query makes new ones, owned by the caller.
struct Costume_Ability {
  CostumeAbilityType type = CostumeAbilityType::none;
  int grade = 0;       // grade of the costume row that grants it
  int purposeNum = 0;  // costume number
  int value = 0;       // percent points
};

}  // namespace game
